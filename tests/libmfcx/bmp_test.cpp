// BMP reading and writing at the file's own depth: what the reader takes from each header, which
// failures show a box, and what the writer puts into the file.
#include <cstring>
#include <functional>

#include "tests/libmfcx/bmp_fixture.h"
#include "tests/libmfcx/cldib_test_support.h"

using namespace cldib_test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives LoadBMP and SaveBMP of CLDIB through real files in a temporary device root. The reader
// tests build a file in memory, write it to disk, load it and compare the picture with the bytes
// it came from. The writer tests save a picture and check the raw file for size, offsets and
// contents, and some load that file again to close the circle. A failure is judged by the return
// value together with the message boxes recorded meanwhile, since some failures are reported to
// the user and others are quiet.
class BmpTest : public DeviceRootTest {
protected:
    // Writes the bytes as "in.bmp" and loads them into m_picture.
    int Load(const Bytes& file)
    {
        WriteHostFile("in.bmp", file);
        // Cleared as the last step before the call, so the record then holds just the boxes
        // LoadBMP shows, not those of earlier steps in the test.
        platform::ClearRecordedMessageBoxes();
        return m_picture.LoadBMP(DevicePath("in.bmp").c_str());
    }

    // Copies the whole pixel memory, row padding included, so comparing two results also compares
    // the bytes after the last pixel of each row. The picture must be valid, because the getters
    // of an empty one record a box.
    static Bytes PixelBytes(const CLDIB& picture)
    {
        return Bytes(picture.GetBits(), picture.GetBits() + picture.GetImageSize());
    }

    // Empty at the start of each test, as the framework builds a new fixture object every time. A
    // test that loads several files in a loop reuses it, so each load has to replace the former
    // picture.
    CLDIB m_picture;
};

// ---- Reader ----

struct ReaderCase {
    // Becomes the last part of the test's name, so it must be unique in the list and consist of
    // letters, digits and underscores.
    const char* name;
    std::function<Bytes()> make;
    int result;
    // Separates the ways to fail. A wrong signature or header size, or a cut header or table,
    // gives -1 quietly; pixels that can't be read show one text, and dimensions or formats that
    // get no bitmap show another.
    const wchar_t* box; // the one box shown, or null
    // What the loaded picture must hold, given the file it came from.
    std::function<void(const CLDIB&, const Bytes&)> check;
};

// Works on its own copy, so the caller's bytes stay whole. A size above the current length would
// append zero bytes instead of cutting.
Bytes Cut(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Returns the changed copy so that calls can be nested: the case with bfOffBits 5000 and bfSize
// 6000 patches one built file twice in a single expression.
Bytes With32(Bytes bytes, size_t at, std::uint32_t value)
{
    Put32(bytes, at, value);
    return bytes;
}

// The picture holds the file's info header unchanged and its pixels from bfOffBits on.
void HoldsFileHeaderAndPixels(const CLDIB& picture, const Bytes& file)
{
    // A fatal assertion returns from this helper alone; the check that called it goes on with its
    // next statement.
    ASSERT_TRUE(picture.IsValid());
    EXPECT_EQ(std::memcmp(picture.GetHeader(), file.data() + 14, 40), 0);
    size_t offset = Get32(file, kBfOffBits);
    // Keeps the comparison inside both buffers. bfOffBits must not lie beyond the end of the file,
    // or the unsigned subtraction wraps to a huge count.
    size_t count = std::min<size_t>(picture.GetImageSize(), file.size() - offset);
    EXPECT_EQ(std::memcmp(picture.GetBits(), file.data() + offset, count), 0);
}

// The file's table starts at 54, after 14 and 40 header bytes, and an entry takes 4 bytes.
// Bit-field masks are checked the same way: three 32-bit masks count as three entries.
void TableEquals(const CLDIB& picture, const Bytes& file, size_t entries)
{
    ASSERT_NE(picture.GetColorTable(), nullptr);
    EXPECT_EQ(std::memcmp(picture.GetColorTable(), file.data() + 54, entries * 4), 0);
}

std::vector<ReaderCase> ReaderCases()
{
    BmpSpec indexed8;
    indexed8.width = 5;
    indexed8.height = 3;
    indexed8.bitCount = 8;
    indexed8.table = CountingTable(256);

    BmpSpec short8 = indexed8;
    short8.clrUsed = 16;
    short8.table = CountingTable(16);

    // Claims 300 colours, but 8 bits address 256. Going by the claim would take 1200 bytes instead
    // of 1024 and run on into the pixels.
    BmpSpec tooMany8 = indexed8;
    tooMany8.clrUsed = 300;

    BmpSpec topDown;
    topDown.width = 4;
    topDown.height = -3;

    BmpSpec gap;
    gap.gap = 10;

    // Nine pixels need a second byte, so a row is 2 bytes padded to 4.
    BmpSpec mono;
    mono.width = 9;
    mono.height = 3;
    mono.bitCount = 1;
    mono.table = CountingTable(2);

    // Three colours where 4 bits could address 16, so the table takes 12 bytes instead of 64.
    BmpSpec four;
    four.width = 5;
    four.bitCount = 4;
    four.clrUsed = 3;
    four.table = CountingTable(3);

    BmpSpec fields16;
    fields16.width = 3;
    fields16.bitCount = 16;
    fields16.compression = BI_BITFIELDS;
    fields16.table = MaskTable(0xF800, 0x07E0, 0x001F);

    // Copied for its width and BI_BITFIELDS; the depth and the masks are what changes.
    BmpSpec fields32 = fields16;
    fields32.bitCount = 32;
    fields32.table = MaskTable(0xFF0000, 0xFF00, 0xFF);

    BmpSpec tiny32;
    tiny32.width = 1;
    tiny32.height = 1;
    tiny32.bitCount = 32;

    BmpSpec tiny16 = tiny32;
    tiny16.bitCount = 16;

    // Differs from the accepted indexed8 in the compression field alone, so the refusal can't come
    // from its size, depth or table.
    BmpSpec rle8 = indexed8;
    rle8.compression = BI_RLE8;

    BmpSpec twoBits;
    twoBits.bitCount = 2;
    twoBits.table = CountingTable(4);

    // The lambdas that use a spec capture it by value: they run in the test body, after this
    // function's locals are gone, so a captured reference would dangle.
    return {
        {"plain_24_bottom_up", [] { return BuildBmp({}); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             HoldsFileHeaderAndPixels(p, f);
             EXPECT_TRUE(p.IsBottomUp());
             EXPECT_EQ(p.GetColorTable(), nullptr);
             // The file's first row is the picture's bottom row.
             EXPECT_EQ(p.GetScanLine(1)[0], f[54]);
         }},
        {"top_down_24", [=] { return BuildBmp(topDown); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             HoldsFileHeaderAndPixels(p, f);
             EXPECT_EQ(p.GetHeader()->bmiHeader.biHeight, -3);
             // Top-down rows lie in memory in reading order, so row 0 begins at the very first
             // pixel byte.
             EXPECT_EQ(p.GetScanLine(0), p.GetBits());
             EXPECT_EQ(p.GetScanLine(0)[0], f[54]);
         }},
        {"indexed8_clrused_16", [=] { return BuildBmp(short8); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             HoldsFileHeaderAndPixels(p, f);
             TableEquals(p, f, 16);
             // Checks the built file, not the reader: 54 + 16 * 4 = 118. With a full table in the
             // file, the case would no longer show that the colour count decides where the table
             // ends.
             EXPECT_EQ(Get32(f, kBfOffBits), 54u + 64);
         }},
        {"indexed8_clrused_0", [=] { return BuildBmp(indexed8); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             HoldsFileHeaderAndPixels(p, f);
             TableEquals(p, f, 256);
         }},
        {"indexed8_clrused_300_takes_256", [=] { return BuildBmp(tooMany8); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             HoldsFileHeaderAndPixels(p, f);
             TableEquals(p, f, 256);
         }},
        {"mono_9_wide", [=] { return BuildBmp(mono); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             HoldsFileHeaderAndPixels(p, f);
             TableEquals(p, f, 2);
             EXPECT_EQ(p.GetStride(), 4);
         }},
        {"four_bit_three_colours", [=] { return BuildBmp(four); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             HoldsFileHeaderAndPixels(p, f);
             TableEquals(p, f, 3);
         }},
        {"pixels_after_a_gap", [=] { return BuildBmp(gap); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             // Confirms that the file really has the gap, 54 header bytes plus 10. Without it, a
             // reader that ignores bfOffBits would pass as well.
             EXPECT_EQ(Get32(f, kBfOffBits), 64u);
             HoldsFileHeaderAndPixels(p, f);
         }},
        // bfSize leaves room for 5 pixel bytes only: the rest of the picture stays zero.
        {"bfsize_smaller_than_pixels", [] { return With32(BuildBmp({}), kBfSize, 54 + 5); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             ASSERT_TRUE(p.IsValid());
             EXPECT_EQ(std::memcmp(p.GetBits(), f.data() + 54, 5), 0);
             for (DWORD i = 5; i < p.GetImageSize(); ++i)
                 ASSERT_EQ(p.GetBits()[i], 0) << i;
         }},
        {"bitfields_16_masks_in_table", [=] { return BuildBmp(fields16); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             HoldsFileHeaderAndPixels(p, f);
             TableEquals(p, f, 3);
         }},
        {"bitfields_32_masks_in_table", [=] { return BuildBmp(fields32); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             HoldsFileHeaderAndPixels(p, f);
             TableEquals(p, f, 3);
         }},
        // A plain 32- or 16-bit file has no masks: a one-pixel file ends right after its pixel.
        {"rgb32_one_pixel", [=] { return BuildBmp(tiny32); }, 0, nullptr,
         [](const CLDIB& p, const Bytes& f) {
             // 54 + 4 bytes. Expecting 12 bytes of masks here would call for 66, more than the
             // file has.
             EXPECT_EQ(f.size(), 58u);
             HoldsFileHeaderAndPixels(p, f);
         }},
        {"rgb16_one_pixel", [=] { return BuildBmp(tiny16); }, 0, nullptr, HoldsFileHeaderAndPixels},
        {"signature_BA",
         [] {
             // Alters the second signature byte alone, so a reader that looks at just the 'B'
             // would wrongly accept the file.
             Bytes b = BuildBmp({});
             b[1] = 'A';
             return b;
         },
         -1, nullptr, nullptr},
        {"v4_header", [] { return With32(BuildBmp({}), kBiSize, 108); }, -1, nullptr, nullptr},
        {"core_header", [] { return With32(BuildBmp({}), kBiSize, 12); }, -1, nullptr, nullptr},
        {"empty_file", [] { return Bytes{}; }, -1, nullptr, nullptr},
        {"file_header_only", [] { return Cut(BuildBmp({}), 14); }, -1, nullptr, nullptr},
        {"info_header_cut", [] { return Cut(BuildBmp({}), 14 + 39); }, -1, nullptr, nullptr},
        {"colour_table_cut", [=] { return Cut(BuildBmp(indexed8), 54 + 1023); }, -1, nullptr, nullptr},
        {"pixels_cut_off",
         [] {
             // The file loses a byte while its headers stay as built. In
             // bfsize_smaller_than_pixels it is the header that is lowered, and that load
             // succeeds.
             Bytes b = BuildBmp({});
             b.pop_back();
             return b;
         },
         -1, L"Lho Koq Error", nullptr},
        {"bfsize_below_bfoffbits", [] { return With32(BuildBmp({}), kBfSize, 10); }, -1, L"Lho Koq Error", nullptr},
        {"bfoffbits_beyond_end", [] { return With32(With32(BuildBmp({}), kBfOffBits, 5000), kBfSize, 6000); }, -1,
         L"Lho Koq Error", nullptr},
        {"run_length_8", [=] { return BuildBmp(rle8); }, -1, L"Error CreateDIBSection", nullptr},
        {"two_bits_per_pixel", [=] { return BuildBmp(twoBits); }, -1, L"Error CreateDIBSection", nullptr},
        {"zero_width", [] { return With32(BuildBmp({}), kBiWidth, 0); }, -1, L"Error CreateDIBSection", nullptr},
        {"negative_width", [] { return With32(BuildBmp({}), kBiWidth, 0xFFFFFFFD); }, -1, L"Error CreateDIBSection",
         nullptr},
        {"huge_dimensions", [] { return With32(With32(BuildBmp({}), kBiWidth, 0x7FFFFFFF), kBiHeight, 0x7FFFFFFF); },
         -1, L"Error CreateDIBSection", nullptr},
        {"height_most_negative", [] { return With32(BuildBmp({}), kBiHeight, 0x80000000); }, -1,
         L"Error CreateDIBSection", nullptr},
        {"two_planes",
         [] {
             // Uses Put16 because biPlanes is a 16-bit field directly followed by biBitCount; a
             // 32-bit write would change the depth too, and the case would no longer be about the
             // planes.
             Bytes b = BuildBmp({});
             Put16(b, kBiPlanes, 2);
             return b;
         },
         -1, L"Error CreateDIBSection", nullptr},
    };
}

// Takes WithParamInterface rather than TestWithParam, because BmpTest already brings in the
// framework's Test base and a second one would be ambiguous.
class BmpReaderTest : public BmpTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(BmpReaderTest, LoadsOrFailsCleanly)
{
    const ReaderCase& c = GetParam();
    Bytes file = c.make();
    // Loading into a valid picture: a failure must leave it empty, not half replaced.
    ASSERT_TRUE(m_picture.Create(2, 2, 24));
    // Not fatal, so the box and the state of the picture are still checked after a wrong result.
    // The branches below follow the expected result, not the returned one.
    EXPECT_EQ(Load(file), c.result);
    if (c.box != nullptr) {
        // Fatal, as the next statement reads the first record.
        ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
        const auto& box = platform::RecordedMessageBoxes()[0].request;
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.caption, L"Debug");
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
    } else {
        EXPECT_TRUE(platform::RecordedMessageBoxes().empty()) << platform::RecordedMessageBoxes().size();
    }
    if (c.result != 0) {
        EXPECT_FALSE(m_picture.IsValid());
        // These two queries answer null on an empty picture without showing a box, unlike getters
        // such as GetBits.
        EXPECT_EQ(m_picture.GetColorTable(), nullptr);
        EXPECT_EQ(m_picture.GetScanLine(0), nullptr);
    } else if (c.check) {
        c.check(m_picture, file);
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, BmpReaderTest, ::testing::ValuesIn(ReaderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BmpTest, MissingFileFailsWithoutABox)
{
    platform::ClearRecordedMessageBoxes();
    // Calls LoadBMP directly, since Load would first create the file. The second path fails one
    // step earlier, at the folder.
    EXPECT_EQ(m_picture.LoadBMP(L"\\no such.bmp"), -1);
    EXPECT_EQ(m_picture.LoadBMP(L"\\no folder\\a.bmp"), -1);
    EXPECT_FALSE(m_picture.IsValid());
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

// ---- Writer ----

struct RoundTripCase {
    WORD bitCount;
    // The sign picks the row order: 5 is bottom-up, -5 top-down, with five rows either way.
    int height;
};

class BmpRoundTripTest : public BmpTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Every depth and both row orders: the file holds the header, the table and the rows as held, and
// reads back into the same header, table and pixel memory.
TEST_P(BmpRoundTripTest, SavedFileReadsBackTheSame)
{
    const RoundTripCase& c = GetParam();
    CLDIB original;
    // Seven pixels leave padding at 24 bits: 21 bytes round up to 24. The fill below covers the
    // padding too, so it has to survive the round trip as well.
    ASSERT_TRUE(original.Create(7, c.height, c.bitCount));
    for (DWORD i = 0; i < original.GetImageSize(); ++i)
        original.GetBits()[i] = static_cast<BYTE>(i * 13 + 3);
    // Zero above 8 bits, where GetColorTable is null; the loop then never touches it.
    int entries = original.GetPaletteEntries();
    for (int i = 0; i < entries; ++i)
        original.GetColorTable()[i] =
            RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i * 3), static_cast<BYTE>(255 - i), 0};
    ASSERT_EQ(original.SaveBMP(DevicePath("out.bmp").c_str()), 0);

    Bytes file = ReadHostFile("out.bmp");
    size_t table = 4 * static_cast<size_t>(entries);
    // Fatal, because the checks below index into the file. For 8 bits it is 54 + 1024 + 5 * 8 =
    // 1118.
    ASSERT_EQ(file.size(), 54 + table + original.GetImageSize());
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Get32(file, kBfSize), file.size());
    EXPECT_EQ(Get32(file, 6), 0u); // both reserved words
    EXPECT_EQ(Get32(file, kBfOffBits), 54 + table);
    // One comparison spans header and table, which works because the table lies directly behind
    // the header in memory, as it does in the file.
    EXPECT_EQ(std::memcmp(file.data() + 14, original.GetHeader(), 40 + table), 0);
    EXPECT_EQ(std::memcmp(file.data() + 54 + table, original.GetBits(), original.GetImageSize()), 0);

    CLDIB loaded;
    ASSERT_EQ(loaded.LoadBMP(DevicePath("out.bmp").c_str()), 0);
    EXPECT_EQ(std::memcmp(loaded.GetHeader(), original.GetHeader(), 40 + table), 0);
    EXPECT_EQ(PixelBytes(loaded), PixelBytes(original));
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpRoundTripTest,
                         ::testing::Values(RoundTripCase{1, 5}, RoundTripCase{4, 5}, RoundTripCase{8, 5},
                                           RoundTripCase{16, 5}, RoundTripCase{24, 5}, RoundTripCase{32, 5},
                                           RoundTripCase{1, -5}, RoundTripCase{8, -5}, RoundTripCase{24, -5},
                                           RoundTripCase{32, -5}),
                         [](const auto& info) {
                             // Built from depth and sign alone, so a second case such as 8 bits
                             // with height 7 would clash with the existing 8_bottom_up.
                             return std::to_string(info.param.bitCount) +
                                 (info.param.height < 0 ? "_top_down" : "_bottom_up");
                         });

// The rows go out in the order held: a bottom-up picture's bottom row comes first in the file, a
// top-down picture's top row.
TEST_F(BmpTest, RowsAreWrittenInTheOrderHeld)
{
    for (int height : {3, -3}) {
        CLDIB picture;
        ASSERT_TRUE(picture.Create(2, height, 24));
        FillPattern(picture);
        ASSERT_EQ(picture.SaveBMP(DevicePath("rows.bmp").c_str()), 0);
        Bytes file = ReadHostFile("rows.bmp");
        // FillPattern counts rows from the top in both orientations, so the bottom one of three is
        // row 2.
        int firstRow = height > 0 ? 2 : 0;
        // The file stores blue, green, red; the shifts turn that into 0x00RRGGBB. Row 2 starts
        // with the bytes 02 E8 1B, giving 0x1BE802, and row 0 with C8 5A 05, giving 0x055AC8.
        std::uint32_t first = std::uint32_t{file[56]} << 16 | std::uint32_t{file[55]} << 8 | file[54];
        EXPECT_EQ(first, PatternRgb(0, firstRow)) << height;
    }
}

TEST_F(BmpTest, EightBitPictureWritesAFullTable)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(3, 3, 8));
    ASSERT_EQ(picture.SaveBMP(DevicePath("p8.bmp").c_str()), 0);
    Bytes file = ReadHostFile("p8.bmp");
    // 54 + 256 * 4, although nothing set a colour. The 12 bytes added below are three rows of 3
    // bytes, each padded to 4.
    EXPECT_EQ(Get32(file, kBfOffBits), 1078u);
    EXPECT_EQ(Get32(file, kBfSize), 1078u + 12);
    EXPECT_EQ(file.size(), 1078u + 12);
}

TEST_F(BmpTest, WriterFailures)
{
    CLDIB empty;
    EXPECT_EQ(empty.SaveBMP(DevicePath("empty.bmp").c_str()), -1);
    // ReadHostFile gives no bytes for a missing file and for an empty one, so either outcome
    // passes.
    EXPECT_TRUE(ReadHostFile("empty.bmp").empty());
    CLDIB picture;
    ASSERT_TRUE(picture.Create(2, 2, 24));
    EXPECT_EQ(picture.SaveBMP(L"\\no folder\\x.bmp"), -1);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

TEST_F(BmpTest, WriterReplacesALongerFile)
{
    WriteHostFile("old.bmp", Bytes(5000, 0xAA));
    CLDIB picture;
    ASSERT_TRUE(picture.Create(2, 2, 24));
    ASSERT_EQ(picture.SaveBMP(DevicePath("old.bmp").c_str()), 0);
    // Two rows of 6 bytes padded to 8. Writing over the old file without cutting it would leave
    // the size at 5000.
    EXPECT_EQ(ReadHostFile("old.bmp").size(), 54u + 16);
}

// Pictures loaded from other programs' files go out again complete: a short colour table is padded
// to the depth's size, bit-field masks are kept, and every pixel row is written even when the
// file's biSizeImage said 0.
TEST_F(BmpTest, LoadedPicturesSaveCompletely)
{
    struct Case {
        const char* name;
        BmpSpec spec;
        std::uint32_t sizeImage;
        size_t writtenTable; // bytes between the headers and the pixels of the written file
    };
    BmpSpec short8;
    short8.width = 5;
    short8.bitCount = 8;
    short8.clrUsed = 16;
    short8.table = CountingTable(16);
    BmpSpec fields16;
    fields16.bitCount = 16;
    fields16.compression = BI_BITFIELDS;
    fields16.table = MaskTable(0xF800, 0x07E0, 0x001F);
    BmpSpec plain;
    plain.width = 5;
    const Case cases[] = {
        {"short_table", short8, 12 * 2, 1024},
        {"bit_fields", fields16, 8 * 2, 12},
        {"size_image_zero", plain, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes source = BuildBmp(c.spec);
        // Overwrites biSizeImage after building, so the header can say 0 while the pixel rows are
        // still in the file.
        Put32(source, kBiSizeImage, c.sizeImage);
        ASSERT_EQ(Load(source), 0);
        ASSERT_EQ(m_picture.SaveBMP(DevicePath("again.bmp").c_str()), 0);
        Bytes written = ReadHostFile("again.bmp");
        // Taken from the loaded picture, not from the patched header field, so a size of 0 still
        // demands the full rows.
        size_t pixels = m_picture.GetImageSize();
        ASSERT_EQ(written.size(), 54 + c.writtenTable + pixels);
        EXPECT_EQ(Get32(written, kBfOffBits), 54 + c.writtenTable);
        // The table the file had comes first; the padding is black.
        size_t held = c.spec.table.size();
        // An empty vector may hand out a null pointer, which memcmp must not get even for a length
        // of 0.
        if (held > 0) {
            EXPECT_EQ(std::memcmp(written.data() + 54, c.spec.table.data(), held), 0);
        }
        for (size_t i = 54 + held; i < 54 + c.writtenTable; ++i)
            ASSERT_EQ(written[i], 0) << i;

        CLDIB again;
        ASSERT_EQ(again.LoadBMP(DevicePath("again.bmp").c_str()), 0);
        EXPECT_EQ(PixelBytes(again), PixelBytes(m_picture));
        if (c.spec.compression == BI_BITFIELDS) {
            // The masks come back through GetColorTable, 12 bytes for three of them.
            EXPECT_EQ(std::memcmp(again.GetColorTable(), c.spec.table.data(), 12), 0);
        }
    }
}

} // namespace
