// A program file's icon resources checked as bytes: which image of a group fits a size, and which
// directories and images are handed to no system call.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "winlist/icon_resource.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Serves both case tables, since it needs no more of a row than its name field. GoogleTest accepts
// only letters, digits and underscores here and wants each name unique within its table, so a new
// row's name must keep to that.
template <typename Row> std::string NameOf(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

// Writes low byte first and drops the bits above 16. The at() calls throw when a patch falls past
// the end, so a row with a wrong offset fails instead of writing outside the buffer.
void Put16(Bytes& bytes, size_t at, uint32_t value)
{
    bytes.at(at) = uint8_t(value);
    bytes.at(at + 1) = uint8_t(value >> 8);
}
// The low half goes first, so the four bytes lie in little-endian order, as the directory and the
// bitmap header hold them.
void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

// ---- the group directory ----

struct Entry {
    int width, height;   // 0 for 256
    // With bits 0 the colour count decides, and a count of 0 ranks highest: of 16, 0 and 2 colours
    // the table expects the entry with 0.
    int colours, bits;
    // The image size the directory claims. No image stands behind it in the group tests, so any
    // number that tells the entries apart will do.
    uint32_t bytes;
    // Must not be 0 in a row that expects a choice, since an id of 0 in the result means none was
    // chosen.
    uint16_t id;
};

// Lays out a 6-byte header and 14 bytes for each entry, so three entries make 48 bytes. The vector
// starts zeroed, which already gives the reserved word at 0 and the reserved byte at 3 of an entry
// their proper value.
Bytes Group(std::initializer_list<Entry> entries)
{
    Bytes group(6 + 14 * entries.size());
    // Type 1 marks a group of icons; the cursor row overwrites it with 2 and expects no choice.
    Put16(group, 2, 1);
    Put16(group, 4, uint32_t(entries.size()));
    size_t at = 6;
    for (const Entry& e : entries) {
        group[at] = uint8_t(e.width);
        group[at + 1] = uint8_t(e.height);
        group[at + 2] = uint8_t(e.colours);
        // One colour plane, with the bit depth in the word after it.
        Put16(group, at + 4, 1);
        Put16(group, at + 6, uint32_t(e.bits));
        Put32(group, at + 8, e.bytes);
        // The id takes two bytes where an .ico file has a four-byte offset, which is why an entry
        // here is 14 bytes long and not 16.
        Put16(group, at + 12, e.id);
        at += 14;
    }
    return group;
}

// The sizes are out of order, with 32 first, so that neither taking the first entry nor assuming
// sorted ones passes all the rows that use it.
Bytes ThreeSizes() { return Group({ { 32, 32, 0, 32, 100, 1 }, { 16, 16, 0, 32, 200, 2 }, { 48, 48, 0, 32, 300, 3 } }); }
// Changes the count and leaves the entries alone, so the two disagree: a count of 4 over
// ThreeSizes claims 6 + 4 * 14 = 62 bytes where 48 are there.
Bytes WithCount(Bytes group, uint32_t count)
{
    Put16(group, 4, count);
    return group;
}
// Keeps the first bytes and leaves the counts and lengths written in them as they were. The size
// must not exceed what is there, or resize would pad with zeros instead of cutting.
Bytes Cut(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// One row: a directory, the size asked for and the entry expected from it.
struct GroupCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing. The bytes are
    // built when the test runs, not when the table is initialised.
    Bytes (*group)();
    int width, height;          // wanted
    IconGroupChoice chosen;     // id 0: none
};
// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// GroupCase. A failure then shows the row's name instead of a dump of its raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

// The rows rank size before depth: an exact fit, then the nearest larger image, then the largest
// there is. From 32, 16 and 48, a wanted 24 gives 32 (id 1) and a wanted 64 gives 48 (id 3). Both
// sides must fit, so 16x32 loses to 32x32 for 24x24. HalfAnEntry keeps its count of 3 but holds
// only 27 bytes, and a directory that claims more than it holds yields nothing, not even its whole
// entries.
const GroupCase GroupCases[] = {
    /* name                           group                                                          wanted   chosen: id, bytes */
    { "TheOneEntry",                  [] { return Group({ { 32, 32, 0, 32, 100, 7 } }); },            16, 16,  { 7, 100 } },
    { "TheExactSize",                 ThreeSizes,                                                     16, 16,  { 2, 200 } },
    { "TheExactLargerSize",           ThreeSizes,                                                     32, 32,  { 1, 100 } },
    { "TheNearestLargerScaledDown",   ThreeSizes,                                                     24, 24,  { 1, 100 } },
    { "TheLargestWhenAllAreSmaller",  ThreeSizes,                                                     64, 64,  { 3, 300 } },
    { "ZeroStandsFor256",             [] { return Group({ { 128, 128, 0, 32, 1, 1 }, { 0, 0, 0, 32, 2, 2 } }); }, 200, 200, { 2, 2 } },
    { "WidthAndHeightBothFit",        [] { return Group({ { 16, 32, 0, 32, 1, 1 }, { 32, 32, 0, 32, 2, 2 } }); }, 24, 24, { 2, 2 } },
    { "MostBitsAmongOneSize",         [] { return Group({ { 16, 16, 0, 4, 1, 1 }, { 16, 16, 0, 32, 2, 2 }, { 16, 16, 0, 8, 3, 3 } }); }, 16, 16, { 2, 2 } },
    { "ColoursWhereNoBitsAreGiven",   [] { return Group({ { 16, 16, 16, 0, 1, 1 }, { 16, 16, 0, 0, 2, 2 }, { 16, 16, 2, 0, 3, 3 } }); }, 16, 16, { 2, 2 } },
    { "SizeBeforeColours",            [] { return Group({ { 32, 32, 0, 32, 1, 1 }, { 16, 16, 2, 1, 2, 2 } }); },   16, 16,  { 2, 2 } },
    { "BytesAfterTheEntriesIgnored",  [] { Bytes g = ThreeSizes(); g.resize(g.size() + 5, 0xEE); return g; }, 16, 16, { 2, 200 } },
    { "CountOf65535WithOneEntry",     [] { return WithCount(Group({ { 16, 16, 0, 32, 100, 1 } }), 65535); }, 16, 16, { 0, 0 } },
    { "CountOneMoreThanItHolds",      [] { return WithCount(ThreeSizes(), 4); },                      16, 16,  { 0, 0 } },
    { "EmptyGroup",                   [] { return Group({}); },                                       16, 16,  { 0, 0 } },
    { "HalfAnEntry",                  [] { return Cut(ThreeSizes(), 6 + 14 + 7); },                   16, 16,  { 0, 0 } },
    { "NoHeader",                     [] { return Cut(ThreeSizes(), 5); },                            16, 16,  { 0, 0 } },
    { "NoBytes",                      [] { return Bytes(); },                                         16, 16,  { 0, 0 } },
    { "ACursorGroup",                 [] { Bytes g = ThreeSizes(); Put16(g, 2, 2); return g; },       16, 16,  { 0, 0 } },
    { "ReservedNotZero",              [] { Bytes g = ThreeSizes(); Put16(g, 0, 1); return g; },       16, 16,  { 0, 0 } },
};

// Adds nothing of its own; it ties the row type to the suite name that TEST_P and the
// instantiation below share.
class IconGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(IconGroupTest, ChoosesTheImageThatFitsBestOrNoneFromABrokenDirectory)
{
    const GroupCase& c = GetParam();
    Bytes group = c.group();
    // For the NoBytes row the length is 0 and data() may be null, so the call must cope with both.
    IconGroupChoice chosen = ChooseIconImage(group.data(), group.size(), c.width, c.height);
    EXPECT_EQ(c.chosen.id, chosen.id);
    // Where no image is expected the id alone is checked, and the byte count in that result is
    // left open.
    if (c.chosen.id)
        EXPECT_EQ(c.chosen.bytes, chosen.bytes);
}

// Each row becomes a test of its own, such as
// Groups/IconGroupTest.ChoosesTheImageThatFitsBestOrNoneFromABrokenDirectory/TheExactSize, which a
// filter can select.
INSTANTIATE_TEST_SUITE_P(Groups, IconGroupTest, ::testing::ValuesIn(GroupCases), NameOf<GroupCase>);

// ---- an image ----

// A bitmap's header, colour table and both masks, every byte of them there.
Bytes Bitmap(int width, int height, int bits, uint32_t compression = 0, uint32_t coloursUsed = 0)
{
    // Up to 8 bits a count of 0 means the full table, so 8 bits give 256 entries, while a count of
    // 20 gives 20. Deeper images have a table only if a count is given.
    uint64_t colours = bits <= 8 && !coloursUsed ? 1u << bits : coloursUsed;
    // Compression 3 puts three 4-byte channel masks after the 40-byte header.
    uint64_t masks = compression == 3 ? 12 : 0;
    // The header's height covers the colour rows and the mask rows together, hence the half. Rows
    // are padded to 4 bytes: 16x32 at 24 bits has 16 rows of 48 + 4 bytes, which with the header
    // makes 872.
    uint64_t rows = uint64_t(height) / 2, colourRow = (uint64_t(width) * bits + 31) / 32 * 4, maskRow = (width + 31) / 32 * 4;
    Bytes image(size_t(40 + colours * 4 + masks + (colourRow + maskRow) * rows), 0x5A);
    Put32(image, 0, 40);
    Put32(image, 4, uint32_t(width));
    Put32(image, 8, uint32_t(height));
    Put16(image, 12, 1);
    Put16(image, 14, uint32_t(bits));
    Put32(image, 16, compression);
    // Clears the rest of the header, which still holds the filler. This must come before the
    // colour count is written at 32, or it would wipe it out.
    for (size_t at = 20; at < 40; at += 4)
        Put32(image, at, 0);
    Put32(image, 32, coloursUsed);
    return image;
}

// Patches a field once the buffer has its size, so the header can claim something the bytes do not
// bear out.
Bytes With32(Bytes bytes, size_t at, uint32_t value)
{
    Put32(bytes, at, value);
    return bytes;
}
Bytes With16(Bytes bytes, size_t at, uint32_t value)
{
    Put16(bytes, at, value);
    return bytes;
}

// The CRC-32 that PNG uses, worked out bit by bit with the reflected polynomial, starting from all
// ones and inverted at the end.
uint32_t Crc(const uint8_t* at, size_t length)
{
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < length; i++) {
        crc ^= at[i];
        for (int bit = 0; bit < 8; bit++)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// Appends with the high byte first, as PNG orders its numbers; Put32 overwrites in place with the
// low byte first.
void PutBig32(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

// The length counts the data alone, but the checksum covers the type as well, so its start is
// noted after the length is written. An IHDR chunk comes to 4 + 4 + 13 + 4 = 25 bytes, a figure
// the corruption rows use in their offsets.
void Chunk(Bytes& png, const char* type, const Bytes& data)
{
    PutBig32(png, uint32_t(data.size()));
    size_t from = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBig32(png, Crc(png.data() + from, png.size() - from));
}

// The checks read the chunks' frame, not the compressed pixels: any IDAT bytes do.
Bytes Png(uint32_t width, uint32_t height, int depth = 8, int colourType = 6, std::vector<const char*> chunks = { "IHDR", "IDAT", "IEND" })
{
    Bytes png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    // Chunks are written in the order given, with nothing added, so a row can leave one out,
    // repeat it or misplace it and still have valid checksums.
    for (const char* type : chunks) {
        Bytes data;
        if (std::string(type) == "IHDR") {
            PutBig32(data, width);
            PutBig32(data, height);
            data.insert(data.end(), { uint8_t(depth), uint8_t(colourType), 0, 0, 0 });
        } else if (std::string(type) != "IEND") {
            // Any type but IHDR and IEND gets the same 37 filler bytes, PLTE and tEXt included.
            data.assign(37, 0x78);
        }
        Chunk(png, type, data);
    }
    return png;
}

// Flips one bit and leaves the stored checksums as they are. Offset 8 + 25 + 8 + 3 is the fourth
// data byte of IDAT, past the signature, IHDR and IDAT's length and type; 8 + 21 is the first byte
// of IHDR's checksum.
Bytes Flip(Bytes bytes, size_t at)
{
    bytes.at(at) ^= 0x01;
    return bytes;
}
// The number must not exceed the size, or the unsigned subtraction wraps round.
Bytes CutBy(Bytes bytes, size_t fewer)
{
    bytes.resize(bytes.size() - fewer);
    return bytes;
}

// Both are markers that the test replaces with a real size, so a row cannot pass these two values
// literally; DirectorySaysHuge uses 0xFFFFFFF0 and reaches the check unchanged.
const uint32_t Whole = 0xFFFFFFFF, OneMore = 0xFFFFFFFE;   // the directory gives the image's own size, or one byte more

struct ImageCase {
    const char* name;
    Bytes (*image)();
    // The size the group directory claims for the image, which may differ from the bytes really
    // there.
    uint32_t groupBytes;
    bool handed;   // the whole image may be handed to the system
};
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

// Most refused rows start from an accepted image and spoil one thing, so a failure points to one
// rule. MoreColoursThanTheDepthHolds has room for all 257 entries and is thus refused for the
// count, not for missing bytes. PngChunkLengthHuge patches IDAT's length at 33 in little-endian
// order, which PNG reads as 0xF0FFFFFF, still far past the end.
const ImageCase ImageCases[] = {
    /* name                                image                                                       group bytes  handed */
    { "Bitmap24",                          [] { return Bitmap(16, 32, 24); },                           Whole, true },
    { "Bitmap32",                          [] { return Bitmap(16, 32, 32); },                           Whole, true },
    { "Bitmap8WithItsTable",               [] { return Bitmap(16, 32, 8); },                            Whole, true },
    { "Bitmap8WithTheColoursItUses",       [] { return Bitmap(16, 32, 8, 0, 20); },                     Whole, true },
    { "Bitmap4",                           [] { return Bitmap(16, 32, 4); },                            Whole, true },
    { "Bitmap1OddWidth",                   [] { return Bitmap(13, 26, 1); },                            Whole, true },
    { "Bitmap32Bitfields",                 [] { return Bitmap(16, 32, 32, 3); },                        Whole, true },
    { "Bitmap256",                         [] { return Bitmap(256, 512, 32); },                         Whole, true },
    { "DirectorySaysLess",                 [] { return Bitmap(16, 32, 24); },                           100,   true },
    { "DirectorySaysOneMore",              [] { return Bitmap(16, 32, 24); },                           OneMore, false },
    { "DirectorySaysHuge",                 [] { return Bitmap(16, 32, 24); },                           0xFFFFFFF0, false },
    { "MaskCutByOneByte",                  [] { return CutBy(Bitmap(16, 32, 24), 1); },                 Whole, false },
    { "ColourTableCut",                    [] { return Cut(Bitmap(16, 32, 8), 40 + 1000); },            Whole, false },
    { "HeaderCut",                         [] { return Cut(Bitmap(16, 32, 24), 39); },                  Whole, false },
    { "ZeroWidth",                         [] { return With32(Bitmap(16, 32, 24), 4, 0); },             Whole, false },
    { "NegativeWidth",                     [] { return With32(Bitmap(16, 32, 24), 4, uint32_t(-16)); }, Whole, false },
    { "HugeWidth",                         [] { return With32(Bitmap(16, 32, 24), 4, 0x7FFFFFFF); },    Whole, false },
    { "Width257",                          [] { return With32(Bitmap(16, 32, 24), 4, 257); },           Whole, false },
    { "HeightOfOneRow",                    [] { return With32(Bitmap(16, 32, 24), 8, 1); },             Whole, false },
    { "TopDownHeight",                     [] { return With32(Bitmap(16, 32, 24), 8, uint32_t(-32)); }, Whole, false },
    { "HugeHeight",                        [] { return With32(Bitmap(16, 32, 24), 8, 0x7FFFFFFE); },    Whole, false },
    { "HugeHeader",                        [] { return With32(Bitmap(16, 32, 24), 0, 0xFFFFFFFF); },    Whole, false },
    { "HeaderOfACoreBitmap",               [] { return With32(Bitmap(16, 32, 24), 0, 12); },            Whole, false },
    { "TwoPlanes",                         [] { return With16(Bitmap(16, 32, 24), 12, 2); },            Whole, false },
    { "SevenBits",                         [] { return With16(Bitmap(16, 32, 24), 14, 7); },            Whole, false },
    { "RunLengthCompressed",               [] { return With32(Bitmap(16, 32, 8), 16, 1); },             Whole, false },
    { "BitfieldsOf24Bits",                 [] { return With32(Bitmap(16, 32, 24), 16, 3); },            Whole, false },
    { "MoreColoursThanTheDepthHolds",      [] { return Bitmap(16, 32, 8, 0, 257); },                    Whole, false },
    { "HugeColoursUsed",                   [] { return With32(Bitmap(16, 32, 32), 32, 0xFFFFFFFF); },   Whole, false },
    { "Png",                               [] { return Png(16, 16); },                                  Whole, true },
    { "PngOf256",                          [] { return Png(256, 256); },                                Whole, true },
    { "PngOfPaletteAndOtherChunks",        [] { return Png(16, 16, 4, 3, { "IHDR", "PLTE", "IDAT", "IDAT", "tEXt", "IEND" }); }, Whole, true },
    { "PngTruncated",                      [] { return CutBy(Png(16, 16), 1); },                        Whole, false },
    { "PngHalf",                           [] { Bytes p = Png(16, 16); return Cut(p, p.size() / 2); },  Whole, false },
    { "PngWithoutItsEnd",                  [] { return Png(16, 16, 8, 6, { "IHDR", "IDAT" }); },        Whole, false },
    { "PngWithoutData",                    [] { return Png(16, 16, 8, 6, { "IHDR", "IEND" }); },        Whole, false },
    { "PngWithoutItsHeader",               [] { return Png(16, 16, 8, 6, { "IDAT", "IEND" }); },        Whole, false },
    { "PngHeaderAfterData",                [] { return Png(16, 16, 8, 6, { "IDAT", "IHDR", "IEND" }); }, Whole, false },
    { "PngDataCorrupted",                  [] { return Flip(Png(16, 16), 8 + 25 + 8 + 3); },            Whole, false },
    { "PngChecksumCorrupted",              [] { return Flip(Png(16, 16), 8 + 21); },                    Whole, false },
    { "PngZeroWidth",                      [] { return Png(0, 16); },                                   Whole, false },
    { "PngZeroHeight",                     [] { return Png(16, 0); },                                   Whole, false },
    { "PngWidth257",                       [] { return Png(257, 16); },                                 Whole, false },
    { "PngHugeWidth",                      [] { return Png(0x7FFFFFFF, 16); },                          Whole, false },
    { "PngUnknownDepth",                   [] { return Png(16, 16, 3, 6); },                            Whole, false },
    { "PngPaletteOf16Bits",                [] { return Png(16, 16, 16, 3); },                           Whole, false },
    { "PngUnknownColourType",              [] { return Png(16, 16, 8, 5); },                            Whole, false },
    { "PngChunkLengthHuge",                [] { return With32(Png(16, 16), 8 + 25, 0xFFFFFFF0); },      Whole, false },
    { "PngSignatureAlone",                 [] { return Cut(Png(16, 16), 8); },                          Whole, false },
    { "NoBytes",                           [] { return Bytes(); },                                      0,     false },
};

class IconImageTest : public ::testing::TestWithParam<ImageCase> {};

// The image is checked in a buffer of exactly its size, so that a read past it shows under the sanitizers.
TEST_P(IconImageTest, IsHandedWholeOrNotAtAll)
{
    const ImageCase& c = GetParam();
    Bytes image = c.image();
    // For the 872-byte Bitmap24, Whole becomes 872 and OneMore would become 873, one more than the
    // buffer holds.
    uint32_t groupBytes = c.groupBytes == Whole     ? uint32_t(image.size())
                          : c.groupBytes == OneMore ? uint32_t(image.size() + 1)
                                                    : c.groupBytes;
    // The result is the length to hand over, either the image's full size or 0. In
    // DirectorySaysLess it is all 872 bytes, not the 100 that the directory claims.
    EXPECT_EQ(c.handed ? image.size() : 0u, CheckedIconImage(image.data(), image.size(), groupBytes));
}

// The prefix Images sets these apart from the Groups tests, so a filter on it runs the image rows
// alone.
INSTANTIATE_TEST_SUITE_P(Images, IconImageTest, ::testing::ValuesIn(ImageCases), NameOf<ImageCase>);

}  // namespace
