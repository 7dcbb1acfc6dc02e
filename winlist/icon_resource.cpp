// Checking a program file's icon resources, read as bytes, before any system call parses them.
#include "winlist/icon_resource.h"

// No sum below can wrap: each is bounded first, by the largest icon or by the bytes there are.
static uint32_t Little16(const uint8_t* at) { return at[0] | at[1] << 8; }
static uint32_t Little32(const uint8_t* at) { return Little16(at) | Little16(at + 2) << 16; }
static uint32_t Big32(const uint8_t* at) { return uint32_t(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3]; }

// ---- the group directory ----

// GRPICONDIR: reserved, type, count (a WORD each), then GRPICONDIRENTRY of 14 bytes each: width, height,
// colours, reserved (a BYTE each), planes, bit count (a WORD each), bytes (a DWORD), id (a WORD).
const size_t GroupHeaderBytes = 6, GroupEntryBytes = 14;

struct GroupEntry {
    int width, height, depth;
    uint32_t bytes;
    uint16_t id;
};

static GroupEntry ReadEntry(const uint8_t* at)
{
    int width = at[0] ? at[0] : MaxIconSide, height = at[1] ? at[1] : MaxIconSide;
    int depth = Little16(at + 6);
    if (!depth)   // older files give the colours only: 0 stands for 256 or more
        depth = at[2] == 2 ? 1 : at[2] == 16 ? 4 : 8;
    return { width, height, depth, Little32(at + 8), static_cast<uint16_t>(Little16(at + 12)) };
}

// Lower is better: an exact size, then the larger sizes from the nearest up, then the smaller ones from
// the nearest down (an area is at most 2^16); more colours between two of one size.
static uint32_t Rank(const GroupEntry& entry, int width, int height)
{
    uint32_t area = uint32_t(entry.width) * uint32_t(entry.height);
    uint32_t fit = entry.width == width && entry.height == height ? 0
                   : entry.width >= width && entry.height >= height ? 1 + area
                                                                    : (1u << 18) - area;
    return fit << 8 | uint32_t(255 - (entry.depth > 255 ? 255 : entry.depth));
}

IconGroupChoice ChooseIconImage(const uint8_t* group, size_t size, int width, int height)
{
    if (size < GroupHeaderBytes || Little16(group) != 0 || Little16(group + 2) != 1)
        return {};
    uint32_t count = Little16(group + 4);
    if (count == 0 || GroupHeaderBytes + uint64_t(count) * GroupEntryBytes > size)
        return {};
    GroupEntry best = ReadEntry(group + GroupHeaderBytes);
    for (uint32_t i = 1; i < count; i++) {
        GroupEntry entry = ReadEntry(group + GroupHeaderBytes + i * GroupEntryBytes);
        if (Rank(entry, width, height) < Rank(best, width, height))
            best = entry;
    }
    return { best.id, best.bytes };
}

// ---- a bitmap image ----

// BITMAPINFOHEADER: its size, width, height (the colour rows and the mask's, bottom-up), planes, bit
// count, compression, then five DWORDs of which the colours used; then the colour table, three masks
// for BI_BITFIELDS after a header of 40 bytes, the colour rows and the mask's rows, each row in DWORDs.
const uint32_t BitmapHeaderBytes = 40, BiRgb = 0, BiBitfields = 3;

static bool BitmapFits(const uint8_t* image, size_t size)
{
    if (size < BitmapHeaderBytes)
        return false;
    uint32_t headerBytes = Little32(image), compression = Little32(image + 16), coloursUsed = Little32(image + 32);
    int32_t width = static_cast<int32_t>(Little32(image + 4)), height = static_cast<int32_t>(Little32(image + 8));
    uint32_t planes = Little16(image + 12), bits = Little16(image + 14);
    bool depthKnown = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    bool packed = compression == BiRgb || (compression == BiBitfields && (bits == 16 || bits == 32));
    if (headerBytes < BitmapHeaderBytes || headerBytes > size || planes != 1 || !depthKnown || !packed ||
        width < 1 || width > MaxIconSide || height < 2 || height > 2 * MaxIconSide)
        return false;
    uint32_t tableMost = bits <= 8 ? 1u << bits : 256;
    uint32_t colours = bits <= 8 && !coloursUsed ? tableMost : coloursUsed;
    if (colours > tableMost)
        return false;
    uint32_t masks = compression == BiBitfields && headerBytes == BitmapHeaderBytes ? 12 : 0;
    uint32_t colourRow = (width * bits + 31) / 32 * 4, maskRow = (width + 31) / 32 * 4;
    // At most 256 x 4 + 12 + (1,024 + 32) x 256 bytes past the header, which lies within the bytes.
    return colours * 4 + masks + (colourRow + maskRow) * uint32_t(height / 2) <= size - headerBytes;
}

// ---- a PNG image ----

static const uint8_t PngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

static bool IsPng(const uint8_t* image, size_t size)
{
    if (size < sizeof PngSignature)
        return false;
    for (size_t i = 0; i < sizeof PngSignature; i++)
        if (image[i] != PngSignature[i])
            return false;
    return true;
}

// CRC-32 as PNG takes it (ISO 3309), over a chunk's type and data.
static uint32_t ChunkCrc(const uint8_t* at, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; i++) {
        crc ^= at[i];
        for (int bit = 0; bit < 8; bit++)
            crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A chunk's type, its four letters read as one big-endian number.
const uint32_t HeaderChunk = 0x49484452, DataChunk = 0x49444154, EndChunk = 0x49454E44;   // IHDR, IDAT, IEND

// IHDR's thirteen bytes: width, height, bit depth, colour type, compression, filter, interlace. The bit
// depths each colour type allows, as bits of a mask: grey 1 to 16, a palette 1 to 8, the others 8 and 16.
static bool HeaderSound(const uint8_t* data)
{
    static const uint32_t Depths[7] = { 0x10116, 0, 0x10100, 0x116, 0x10100, 0, 0x10100 };
    uint32_t width = Big32(data), height = Big32(data + 4), depth = data[8], colourType = data[9];
    return width - 1 < MaxIconSide && height - 1 < MaxIconSide && colourType < 7 && depth < 17 &&
           (Depths[colourType] >> depth & 1) && data[10] == 0 && data[11] == 0 && data[12] <= 1;
}

// Each chunk: its data's length (big-endian, below 2^31), its type, its data, its CRC.
static bool PngWhole(const uint8_t* image, size_t size)
{
    size_t at = sizeof PngSignature;
    bool header = false, data = false;
    for (;;) {
        if (size - at < 12)
            return false;
        const uint8_t* chunk = image + at;
        uint32_t length = Big32(chunk);
        if (length > 0x7FFFFFFFu || length > size - at - 12 ||
            ChunkCrc(chunk + 4, length + 4) != Big32(chunk + 8 + length))
            return false;
        uint32_t type = Big32(chunk + 4);
        if (!header && !(type == HeaderChunk && length == 13 && HeaderSound(chunk + 8)))
            return false;
        if (type == EndChunk)
            return data;
        data = data || type == DataChunk;
        header = true;
        at += 12 + size_t(length);
    }
}

size_t CheckedIconImage(const uint8_t* image, size_t size, uint32_t groupBytes)
{
    if (groupBytes > size)
        return 0;
    bool whole = IsPng(image, size) ? PngWhole(image, size) : BitmapFits(image, size);
    return whole ? size : 0;
}
