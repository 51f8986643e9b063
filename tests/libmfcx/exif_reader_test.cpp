// ExifReader: both byte orders, the Exif sub-directory, files without Exif, broken files.
#include <cstdio>
#include <ostream>

#include <gtest/gtest.h>

#include "libmfcx/exif_reader.h"
#include "tests/libmfcx/exif_fixture.h"

using namespace exif_fixture;

namespace {

// A temporary file holding the bytes, positioned at its start (or at `position`).
struct TempFile {
    FILE* file = std::tmpfile();
    explicit TempFile(const Bytes& bytes, long position = 0)
    {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fseek(file, position, SEEK_SET);
    }
    ~TempFile() { std::fclose(file); }
};

// The start of a JPEG after its header segments: the reader must stop here.
const Bytes kScanTail = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x12, 0x34, 0xFF, 0xD9};

Bytes Jpeg(const Bytes& segments)
{
    Bytes out = {0xFF, 0xD8};
    out.insert(out.end(), segments.begin(), segments.end());
    out.insert(out.end(), kScanTail.begin(), kScanTail.end());
    return out;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct OrientationCase {
    const char* name;
    Order order;
    bool withExifIfd;
    bool app0First;
    int expectedTags;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

class ExifOrientation : public testing::TestWithParam<OrientationCase> {};

TEST_P(ExifOrientation, ReadsOrientationAndCountsTagsOfBothDirectories)
{
    const OrientationCase& c = GetParam();
    std::vector<Entry> ifd0 = {{274, 3, 1, 6}, {282, 5, 1, 0x1234}};
    std::vector<Entry> exif;
    if (c.withExifIfd)
        exif = {{36864, 7, 4, 0x30323330}, {40962, 4, 1, 640}, {40963, 3, 1, 480}};
    Bytes app1 = App1(c.order, ifd0, exif);
    TempFile f(Jpeg(c.app0First ? Concat(App0Jfif(), app1) : app1));

    ExifReader reader(f.file);
    EXPECT_EQ(reader.Read(), c.expectedTags);
    std::uint16_t orientation = 0;
    ASSERT_TRUE(reader.GetShort(274, &orientation));
    EXPECT_EQ(orientation, 6);
    if (c.withExifIfd) {
        // Tags of the sub-directory are found only by following tag 34665.
        std::uint32_t width = 0;
        std::uint16_t height = 0;
        EXPECT_TRUE(reader.GetLong(40962, &width));
        EXPECT_EQ(width, 640u);
        EXPECT_TRUE(reader.GetShort(40963, &height));
        EXPECT_EQ(height, 480);
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ExifOrientation,
                         testing::Values(OrientationCase{"LittleIfd0Only", Order::Little, false, false, 2},
                                         OrientationCase{"BigIfd0Only", Order::Big, false, false, 2},
                                         // 2 tags of IFD0, the 34665 link itself and 3 tags of the sub-directory.
                                         OrientationCase{"LittleWithExifIfd", Order::Little, true, false, 6},
                                         OrientationCase{"BigWithExifIfd", Order::Big, true, false, 6},
                                         // The JFIF segment in front must be skipped by its length.
                                         OrientationCase{"LittleAfterApp0", Order::Little, true, true, 6},
                                         OrientationCase{"BigAfterApp0", Order::Big, true, true, 6}),
                         [](const testing::TestParamInfo<OrientationCase>& info) { return info.param.name; });

TEST(ExifReader, ReadsAHandWrittenLittleEndianSegment)
{
    const Bytes file = {
        0xFF, 0xD8,                         // SOI
        0xFF, 0xE1, 0x00, 0x22,             // APP1, length 34
        'E',  'x',  'i',  'f',  0x00, 0x00, // Exif header
        'I',  'I',  0x2A, 0x00,             // TIFF header: little-endian, 42
        0x08, 0x00, 0x00, 0x00,             // IFD0 at offset 8
        0x01, 0x00,                         // one entry
        0x12, 0x01, 0x03, 0x00,             // tag 274 Orientation, type SHORT
        0x01, 0x00, 0x00, 0x00,             // count 1
        0x08, 0x00, 0x00, 0x00,             // value 8 in the first two bytes of the field
        0x00, 0x00, 0x00, 0x00,             // no next directory
        0xFF, 0xD9,                         // EOI
    };
    TempFile f(file);
    ExifReader reader(f.file);
    EXPECT_EQ(reader.Read(), 1);
    std::uint16_t orientation = 0;
    EXPECT_TRUE(reader.GetShort(274, &orientation));
    EXPECT_EQ(orientation, 8);
    std::uint32_t whole = 0;
    EXPECT_TRUE(reader.GetLong(274, &whole));
    EXPECT_EQ(whole, 8u);
}

TEST(ExifReader, KeepsTheIfd0EntryOfATagFoundInBothDirectories)
{
    for (Order order : {Order::Little, Order::Big}) {
        TempFile f(Jpeg(App1(order, {{274, 3, 1, 6}}, {{274, 3, 1, 3}})));
        ExifReader reader(f.file);
        EXPECT_EQ(reader.Read(), 2);
        std::uint16_t orientation = 0;
        EXPECT_TRUE(reader.GetShort(274, &orientation));
        EXPECT_EQ(orientation, 6);
    }
}

TEST(ExifReader, AbsentTagLeavesTheOutputUntouched)
{
    TempFile f(Jpeg(App1(Order::Little, {{282, 5, 1, 0x40}})));
    ExifReader reader(f.file);
    EXPECT_EQ(reader.Read(), 1);
    std::uint16_t s = 77;
    std::uint32_t l = 77;
    EXPECT_FALSE(reader.GetShort(274, &s));
    EXPECT_FALSE(reader.GetLong(274, &l));
    EXPECT_EQ(s, 77);
    EXPECT_EQ(l, 77u);
}

struct BrokenCase {
    const char* name;
    Bytes file;
    int expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

Bytes Truncated(Bytes b, std::size_t keep)
{
    b.resize(keep);
    return b;
}

Bytes WithByte(Bytes b, std::size_t at, std::uint8_t value)
{
    b[at] = value;
    return b;
}

class ExifBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(ExifBroken, ReportsWhatWasReadWithoutFailing)
{
    const BrokenCase& c = GetParam();
    TempFile f(c.file);
    ExifReader reader(f.file);
    EXPECT_EQ(reader.Read(), c.expected);
}

const Bytes kTwoTags = Jpeg(App1(Order::Little, {{274, 3, 1, 6}, {282, 5, 1, 0x1234}}));

INSTANTIATE_TEST_SUITE_P(
    Files, ExifBroken,
    testing::Values(BrokenCase{"Empty", {}, -1},
                    BrokenCase{"PngSignature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, -1},
                    BrokenCase{"OnlySoi", {0xFF, 0xD8}, 0},
                    // Without APP1 the search stops inside the scan data at the latest.
                    BrokenCase{"NoApp1", Jpeg(App0Jfif()), 0},
                    BrokenCase{"App1WithoutExifHeader", WithByte(kTwoTags, 6, 'X'), 0},
                    BrokenCase{"WrongTiffMagic", WithByte(kTwoTags, 14, 43), 0},
                    // Cut inside the second entry: the first entry stays.
                    BrokenCase{"CutInsideSecondEntry", Truncated(kTwoTags, 2 + 4 + 6 + 8 + 2 + 12 + 5), 1},
                    BrokenCase{"IfdOffsetPastTheEnd", WithByte(kTwoTags, 17, 0x7F), 0},
                    // Segment lengths below 2 step back onto the length itself: the search must still end.
                    BrokenCase{"SegmentLengthZero", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xD9}, 0},
                    BrokenCase{"SegmentLengthOne", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xD9}, 0},
                    BrokenCase{"CutInSegmentLength", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, 0}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST(ExifReader, PutsTheFilePositionBackWhenDestroyed)
{
    // The JPEG starts 5 bytes into the file, where the caller left the position.
    Bytes file = Concat({1, 2, 3, 4, 5}, Jpeg(App1(Order::Big, {{274, 3, 1, 6}})));
    TempFile f(file, 5);
    {
        ExifReader reader(f.file);
        EXPECT_EQ(reader.Read(), 1);
        EXPECT_NE(std::ftell(f.file), 5);
    }
    EXPECT_EQ(std::ftell(f.file), 5);
}

} // namespace
