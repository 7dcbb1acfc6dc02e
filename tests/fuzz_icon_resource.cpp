// Fuzz target: any bytes as a program file's icon group and image, through the directory's check and the
// image's. The first two bytes give the group's length; the group and the image then lie in buffers of
// exactly their size, so that any read past either shows under AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "winlist/icon_resource.h"

static uint32_t Little32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | uint32_t(at[3]) << 24; }

// What a system's reader of a bitmap reads, the masks' last row included, worked out here apart from the
// check: an image the check hands over must hold it.
static void ExpectBitmapWithin(const std::vector<uint8_t>& image, size_t handed)
{
    if (handed < 40 || image[0] == 0x89)
        return;
    uint64_t header = Little32(&image[0]), width = Little32(&image[4]), height = Little32(&image[8]) / 2;
    uint64_t bits = image[14] | image[15] << 8, used = Little32(&image[32]);
    uint64_t table = bits <= 8 ? (used ? used : uint64_t(1) << bits) : used;
    uint64_t masks = Little32(&image[16]) == 3 && header == 40 ? 12 : 0;
    uint64_t end = header + table * 4 + masks + ((width * bits + 31) / 32 * 4 + (width + 31) / 32 * 4) * height;
    if (end > handed)
        __builtin_trap();
    volatile uint8_t last = image[end - 1];
    (void)last;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    size_t groupSize = data[0] | data[1] << 8;
    groupSize = groupSize < size - 2 ? groupSize : size - 2;
    std::vector<uint8_t> group(data + 2, data + 2 + groupSize), image(data + 2 + groupSize, data + size);
    for (int side : { 16, 24, 256 }) {
        IconGroupChoice chosen = ChooseIconImage(group.data(), group.size(), side, side);
        if (chosen.id && group.size() < 6 + 14)
            __builtin_trap();
    }
    uint32_t groupBytes = image.size() >= 4 ? Little32(&image[image.size() - 4]) % (image.size() + 2) : 0;
    size_t handed = CheckedIconImage(image.data(), image.size(), groupBytes);
    if (handed > image.size() || (handed && groupBytes > image.size()))
        __builtin_trap();
    if (handed)
        ExpectBitmapWithin(image, handed);
    return 0;
}
