// Checking a program file's icon resources, read as bytes, before any system call parses them: another
// program's file may hold anything, and the system's parsers trust what it says.
#pragma once
#include <cstddef>
#include <cstdint>

// The largest icon image, in pixels a side: the most a group directory's entry can say (0 for 256).
constexpr int MaxIconSide = 256;

// The image that an icon group (RT_GROUP_ICON) names for a size, as its directory gives it.
struct IconGroupChoice {
    uint16_t id;      // the image's RT_ICON resource; 0 for none
    uint32_t bytes;   // the image's size, as the directory says
};
// The directory checked against its resource's size: its header says an icon (reserved 0, type 1), it
// counts at least one entry, and every entry it counts lies within the bytes; else none. Of its entries,
// the one of the wanted size, else the smallest larger one (scaled down), else the largest; among those
// of one size, the one with the most colours.
IconGroupChoice ChooseIconImage(const uint8_t* group, size_t size, int width, int height);

// How many of the image's bytes (RT_ICON) a system call may be handed, or 0 when it may be handed none:
// the directory's size for it is within its resource's size, and the resource holds a whole image of at
// most MaxIconSide pixels a side: a bitmap whose header, colours and two masks fit, or a PNG whose every
// chunk is whole with its checksum, from its header (IHDR) through its data (IDAT) to its end (IEND).
size_t CheckedIconImage(const uint8_t* image, size_t size, uint32_t groupBytes);
