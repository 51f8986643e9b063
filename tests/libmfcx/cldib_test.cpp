// The bitmap object itself: creation and layout, row addressing, pixel operations, colour tables and
// the consistency checks of an empty object.
#include <functional>

#include "platform/win32_gdi.h"
#include "tests/libmfcx/cldib_test_support.h"

using namespace cldib_test;

namespace {

// Exercises CLDIB purely in memory, without the device root the file tests need. A table of sizes
// and depths drives the layout test, which compares header fields, getters and initial contents
// after Create; separate tests cover refused sizes, row addressing, pixels and colour tables. The
// remaining checks concern misuse: they clear the recorded message boxes, make one call and
// compare the recorded text with the one expected from the bitmap class.
struct LayoutCase {
    const char* name;
    int width, height;
    WORD bitCount;
    int stride;
    DWORD sizeImage;
    int paletteEntries;
    DWORD numColors;
};

// Strides are the row's bits rounded up to whole 32-bit words, and the image size is stride times
// rows. For indexed4, 10 * 4 = 40 bits take two words, so 8 bytes a row and 80 in total. The
// 32-bit case counts the same 0x1000000 colours as 24 bits, since the fourth byte adds none.
const LayoutCase kLayouts[] = {
    // 9 bytes of pixels padded to 12.
    {"rgb_3x2", 3, 2, 24, 12, 24, 0, 0x1000000},
    // A negative height gives the same sizes, laid out top-down.
    {"rgb_3x2_top_down", 3, -2, 24, 12, 24, 0, 0x1000000},
    {"indexed8", 10, 10, 8, 12, 120, 256, 256},
    {"indexed4", 10, 10, 4, 8, 80, 16, 16},
    // 10 bits round up to one whole word.
    {"mono", 10, 10, 1, 4, 40, 2, 2},
    {"rgb16", 10, 10, 16, 20, 200, 0, 65536},
    {"rgb32", 10, 10, 32, 40, 400, 0, 0x1000000},
    {"one_pixel", 1, 1, 24, 4, 4, 0, 0x1000000},
};

class CldibLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CldibLayoutTest, HeaderSizesAndColourTable)
{
    const LayoutCase& c = GetParam();
    CLDIB picture;
    ASSERT_TRUE(picture.Create(c.width, c.height, c.bitCount));
    // Fatal, because the header pointer of an empty picture is null and is dereferenced next.
    ASSERT_TRUE(picture.IsValid());
    const BITMAPINFOHEADER& h = picture.GetHeader()->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, c.width);
    // The header keeps the sign that tells the row order, while GetHeight below gives the plain
    // number of rows.
    EXPECT_EQ(h.biHeight, c.height);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, c.bitCount);
    EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(h.biSizeImage, c.sizeImage);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(picture.GetStride(), c.stride);
    EXPECT_EQ(picture.GetWidth(), c.width);
    EXPECT_EQ(picture.GetHeight(), c.height < 0 ? -c.height : c.height);
    EXPECT_EQ(picture.IsBottomUp(), c.height > 0);
    EXPECT_EQ(picture.GetImageSize(), c.sizeImage);
    EXPECT_EQ(picture.GetPaletteEntries(), c.paletteEntries);
    EXPECT_EQ(picture.GetNumColors(), c.numColors);
    SIZE size = picture.GetSize();
    EXPECT_EQ(size.cx, c.width);
    EXPECT_EQ(size.cy, picture.GetHeight());

    // The table sits right behind the header, all black; the pixels start zeroed.
    if (c.paletteEntries > 0) {
        // The position matters beyond this test: header and table can be compared or written as
        // one block of 40 bytes plus the table.
        ASSERT_EQ(reinterpret_cast<BYTE*>(picture.GetColorTable()), reinterpret_cast<BYTE*>(picture.GetHeader()) + 40);
        for (int i = 0; i < c.paletteEntries; ++i) {
            const RGBQUAD& e = picture.GetColorTable()[i];
            // The OR of the four bytes is 0 only when each of them is 0.
            ASSERT_EQ(e.rgbBlue | e.rgbGreen | e.rgbRed | e.rgbReserved, 0) << i;
        }
    } else {
        EXPECT_EQ(picture.GetColorTable(), nullptr);
    }
    for (DWORD i = 0; i < c.sizeImage; ++i)
        ASSERT_EQ(picture.GetBits()[i], 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Create, CldibLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CldibCreate, RefusedSizesLeaveTheObjectEmpty)
{
    struct Case {
        int width, height;
        WORD bitCount;
    };
    // Height may be negative, width may not. The last case needs 300000 bytes a row,
    // 30,000,000,000 in total, which doesn't fit the 32-bit image size.
    const Case refused[] = {{0, 5, 24}, {5, 0, 24}, {-3, 5, 24}, {5, 5, 7}, {5, 5, 2}, {100000, 100000, 24}};
    for (const Case& c : refused) {
        CLDIB picture;
        // Starts from a valid picture, so a refusal that merely kept the old one would be caught.
        ASSERT_TRUE(picture.Create(4, 4, 24));
        EXPECT_FALSE(picture.Create(c.width, c.height, c.bitCount)) << c.width << "x" << c.height << "x" << c.bitCount;
        EXPECT_FALSE(picture.IsValid());
        EXPECT_EQ(picture.GetColorTable(), nullptr);
        EXPECT_EQ(picture.GetScanLine(0), nullptr);
    }
}

TEST(CldibCreate, CreatingAgainReplacesThePicture)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(8, 8, 8));
    // Marks the old table, which must be gone once the 24-bit picture takes its place.
    picture.GetColorTable()[3] = RGBQUAD{1, 2, 3, 0};
    ASSERT_TRUE(picture.Create(2, 3, 24));
    EXPECT_EQ(picture.GetWidth(), 2);
    EXPECT_EQ(picture.GetHeight(), 3);
    EXPECT_EQ(picture.GetColorTable(), nullptr);
    picture.Free();
    EXPECT_FALSE(picture.IsValid());
    EXPECT_EQ(picture.GetColorTable(), nullptr);
}

TEST(CldibRows, ScanLinesCountFromTheTopInBothOrientations)
{
    for (int height : {4, -4}) {
        CLDIB picture;
        ASSERT_TRUE(picture.Create(5, height, 24));
        BYTE* bits = picture.GetBits();
        int stride = picture.GetStride();
        for (int y = 0; y < 4; ++y) {
            // Five pixels give 15 bytes, padded to a stride of 16. Bottom-up, row 0 is therefore
            // at offset 48 and row 3 at 0; top-down it is the other way round.
            BYTE* expected = height > 0 ? bits + (3 - y) * stride : bits + y * stride;
            EXPECT_EQ(picture.GetScanLine(y), expected) << "height " << height << " row " << y;
        }
        EXPECT_EQ(picture.GetPixelAddress(2, 1), picture.GetScanLine(1) + 6);
    }
    // Below a byte per pixel the column divides down: pixel 9 of a 1-bit row is in its second byte.
    CLDIB mono;
    ASSERT_TRUE(mono.Create(16, 2, 1));
    EXPECT_EQ(mono.GetPixelAddress(9, 0), mono.GetScanLine(0) + 1);
}

TEST(CldibPixels, OperateOnTwentyFourBitPicturesOnly)
{
    CLDIB rgb;
    ASSERT_TRUE(rgb.Create(3, 2, 24));
    // Returns the picture's bit count, which the 8-bit case below gets as well although nothing is
    // stored there. The channels go in as red, green, blue and lie in memory as blue, green, red.
    EXPECT_EQ(rgb.SetPixelRGB(1, 1, 1, 2, 3), 24);
    const BYTE* p = rgb.GetPixelAddress(1, 1);
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 1);
    // Only the low byte of each channel is stored.
    rgb.SetPixelRGB(0, 0, 0x1FF, 0x100, -1);
    // Start values no stored channel can have, so an output left unwritten shows up.
    int r = -1, g = -1, b = -1;
    EXPECT_EQ(rgb.GetPixelRGB(0, 0, &r, &g, &b), 24);
    EXPECT_EQ(r, 0xFF);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0xFF);

    // The value has red in the high byte, the reverse of a Win32 COLORREF, so RGB() would swap red
    // and blue here.
    rgb.SetPixel(2, 0, 0x00302010); // red 0x30, green 0x20, blue 0x10
    const BYTE* q = rgb.GetPixelAddress(2, 0);
    EXPECT_EQ(q[0], 0x10);
    EXPECT_EQ(q[1], 0x20);
    EXPECT_EQ(q[2], 0x30);
    RGBQUAD quad = rgb.GetPixel(2, 0);
    EXPECT_EQ(quad.rgbBlue, 0x10);
    EXPECT_EQ(quad.rgbGreen, 0x20);
    EXPECT_EQ(quad.rgbRed, 0x30);
    EXPECT_EQ(quad.rgbReserved, 0);
    // The neighbours in the row are untouched.
    EXPECT_EQ(Rgb(rgb, 1, 0), 0u);

    CLDIB indexed;
    ASSERT_TRUE(indexed.Create(3, 2, 8));
    // In this bottom-up picture the first byte in memory is pixel (0, 1), the very one the calls
    // below aim at; a stray write would destroy the 77.
    indexed.GetBits()[0] = 77;
    EXPECT_EQ(indexed.SetPixelRGB(0, 1, 1, 2, 3), 8);
    indexed.SetPixel(0, 1, 0xFFFFFF);
    for (DWORD i = 0; i < indexed.GetImageSize(); ++i)
        EXPECT_EQ(indexed.GetBits()[i], i == 0 ? 77 : 0) << i;
    int untouched = 42;
    EXPECT_EQ(indexed.GetPixelRGB(0, 1, &untouched, &untouched, &untouched), 8);
    EXPECT_EQ(untouched, 42);
    RGBQUAD none = indexed.GetPixel(0, 1);
    EXPECT_EQ(none.rgbBlue | none.rgbGreen | none.rgbRed | none.rgbReserved, 0);
}

TEST(CldibPixels, IsInsideFollowsWidthAndRows)
{
    CLDIB picture;
    // Top-down on purpose: a test against the signed height of -2 would reject rows 0 and 1.
    ASSERT_TRUE(picture.Create(3, -2, 24));
    EXPECT_TRUE(picture.IsInside(0, 0));
    EXPECT_TRUE(picture.IsInside(2, 1));
    EXPECT_FALSE(picture.IsInside(3, 0));
    EXPECT_FALSE(picture.IsInside(0, 2));
    EXPECT_FALSE(picture.IsInside(-1, 0));
    EXPECT_FALSE(CLDIB().IsInside(0, 0));
}

TEST(CldibColorTable, SetColorTableCopiesEveryEntryOfTheDepth)
{
    RGBQUAD entries[256];
    for (int i = 0; i < 256; ++i)
        entries[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
    CLDIB picture;
    ASSERT_TRUE(picture.Create(4, 4, 4));
    platform::ClearRecordedMessageBoxes();
    // Gets no count, so the depth alone decides how much is read: 16 entries at 4 bits. The
    // caller's array must hold at least that many.
    picture.SetColorTable(entries);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(picture.GetColorTable()[i].rgbGreen, 255 - i) << i;
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

TEST(CldibColorTable, PictureWithoutTableIsReportedAndUnchanged)
{
    RGBQUAD entries[4] = {};
    CLDIB picture;
    ASSERT_TRUE(picture.Create(4, 4, 24));
    platform::ClearRecordedMessageBoxes();
    picture.SetColorTable(entries);
    // Comparing the whole list also proves that there was exactly one box. The number is part of
    // the expected text.
    ASSERT_EQ(RecordedTexts(), std::vector<std::wstring>{AssertionText(757)});
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.caption, L"NOBUG");
}

// Every guarded getter of an empty object shows the box for its own line and gives 0 or null.
TEST(CldibGuards, EmptyObjectReportsTheGetterLine)
{
    struct Case {
        const char* name;
        int line;
        // Must call one guarded getter exactly once, because the loop below expects a single box.
        std::function<bool(const CLDIB&)> yieldsNothing;
    };
    const Case cases[] = {
        {"GetWidth", 1220, [](const CLDIB& p) { return p.GetWidth() == 0; }},
        {"GetHeight", 1223, [](const CLDIB& p) { return p.GetHeight() == 0; }},
        {"GetBits", 1226, [](const CLDIB& p) { return p.GetBits() == nullptr; }},
        {"GetBitCount", 1232, [](const CLDIB& p) { return p.GetBitCount() == 0; }},
        {"GetHeader", 1235, [](const CLDIB& p) { return p.GetHeader() == nullptr; }},
        {"IsBottomUp", 1238, [](const CLDIB& p) { return !p.IsBottomUp(); }},
        {"GetPixelAddress", 1241, [](const CLDIB& p) { return p.GetPixelAddress(1, 1) == nullptr; }},
        {"GetImageSize", 1244, [](const CLDIB& p) { return p.GetImageSize() == 0; }},
        {"GetSize", 1212,
         [](const CLDIB& p) {
             // Kept in a variable, since a second GetSize call would record a second box.
             SIZE size = p.GetSize();
             return size.cx == 0 && size.cy == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLDIB empty;
        // Needed on each pass, or the boxes of the previous getters would add to the count.
        platform::ClearRecordedMessageBoxes();
        EXPECT_TRUE(c.yieldsNothing(empty));
        ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
        const auto& box = platform::RecordedMessageBoxes()[0].request;
        EXPECT_EQ(box.text, AssertionText(c.line));
        EXPECT_EQ(box.caption, L"NOBUG");
        EXPECT_EQ(box.owner, nullptr);
        // The mask keeps just the button choice, so an icon or other flag in the type doesn't
        // matter.
        EXPECT_EQ(box.type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    }
}

TEST(CldibGuards, UnguardedQueriesOfAnEmptyObjectStayQuiet)
{
    // These queries can be used to examine a picture after a failed load or Create without adding
    // to the recorded boxes.
    CLDIB empty;
    platform::ClearRecordedMessageBoxes();
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetColorTable(), nullptr);
    EXPECT_EQ(empty.GetScanLine(0), nullptr);
    EXPECT_EQ(empty.GetPaletteEntries(), 0);
    EXPECT_EQ(empty.GetNumColors(), 0u);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

} // namespace
