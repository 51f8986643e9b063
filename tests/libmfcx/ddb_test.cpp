// Pictures to device bitmaps and back, the popularity palette, and drawing a picture into a device
// context.
#include <cstring>
#include <set>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/surface_dc.h"
#include "platform/handles/handle_table.h"
#include "platform/win32_gdi.h"
#include "platform/win32_window.h"
#include "tests/libmfcx/bmp_fixture.h"
#include "tests/libmfcx/cldib_test_support.h"

using namespace cldib_test;

namespace {

// The colour a device context shows at (x, y), as 0x00RRGGBB.
std::uint32_t DcRgb(HDC dc, int x, int y)
{
    // GetPixel packs a COLORREF as 0x00BBGGRR, so red and blue trade places here to match the
    // 0x00RRGGBB values of PatternRgb. Each byte is widened to 32 bits before its shift.
    COLORREF c = ::GetPixel(dc, x, y);
    return std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c);
}

// Returns a copy of the entries, so callers may delete the palette and go on reading them. A
// handle that does not resolve to a palette gives an empty vector, which is why tests check the
// size or the handle before they index.
std::vector<RGBQUAD> EntriesOf(HPALETTE palette)
{
    platform::GdiPalette* object = platform::PaletteFromHandle(palette);
    return object != nullptr ? object->entries : std::vector<RGBQUAD>{};
}

// A memory device context with a bitmap of its own selected, released at the end of the test.
class MemoryDc {
public:
    // The bitmap has 32 bits per pixel so that colours read back exactly. No initial bits are
    // passed, and the Draw tests count on untouched pixels reading as 0.
    MemoryDc(int width, int height)
        : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(CreateBitmap(width, height, 1, 32, nullptr))
    {
        // The bitmap the context came with is kept, because the destructor has to select it again
        // before it can let go of ours.
        m_old = SelectObject(m_dc, m_bitmap);
    }
    // The order matters: GDI does not delete a bitmap that is still selected into a device
    // context, so the old one goes back first, then the context is deleted, then the bitmap.
    ~MemoryDc()
    {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    // A copy would hold the same three handles, and the second destructor would release them
    // again.
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// ---- CreateDDB ----

TEST(CldibCreateDDB, DeviceBitmapShowsThePictureTopRowOnTop)
{
    // The sign of the height picks the row order: 2 is stored bottom-up, -2 top-down. Both must
    // give the same device bitmap, two rows high with picture row 0 on top.
    for (int height : {2, -2}) {
        for (BOOL defaultPalette : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << "height " << height << " default palette " << defaultPalette);
            CLDIB picture;
            ASSERT_TRUE(picture.Create(3, height, 24));
            FillPattern(picture);
            HDC dc = CreateCompatibleDC(nullptr);
            // CreateDDB may use the context while it works, so what is selected beforehand is
            // noted and compared afterwards.
            HGDIOBJ before = GetCurrentObject(dc, OBJ_BITMAP);
            HGDIOBJ paletteBefore = GetCurrentObject(dc, OBJ_PAL);
            HBITMAP bitmap = picture.CreateDDB(dc, defaultPalette);
            ASSERT_NE(bitmap, nullptr);
            // The caller's DC has its own bitmap and palette back.
            EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), before);
            EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), paletteBefore);

            BITMAP description{};
            // GetObjectW returns the number of bytes it filled in; anything but the full structure
            // size would leave the width and height below meaningless.
            ASSERT_EQ(GetObjectW(bitmap, sizeof description, &description), static_cast<int>(sizeof description));
            EXPECT_EQ(description.bmWidth, 3);
            EXPECT_EQ(description.bmHeight, 2);
            // A bitmap can be selected into one device context at a time, so reading pixels this
            // way also needs CreateDDB to have left its result unselected.
            SelectObject(dc, bitmap);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(DcRgb(dc, x, y), PatternRgb(x, y)) << x << "," << y;
            // Deselecting comes first, so the checked DeleteObject fails if something other than
            // this test still holds the bitmap.
            SelectObject(dc, before);
            EXPECT_TRUE(DeleteObject(bitmap));
            DeleteDC(dc);
        }
    }
}

TEST(CldibCreateDDB, IndexedPictureKeepsItsColours)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(4, 2, 8));
    // RGBQUAD lists blue, green, red. Entry 67 is therefore blue 67, green 188, red 33, and the
    // unequal channels reveal a swap.
    for (int i = 0; i < 256; ++i)
        picture.GetColorTable()[i] =
            RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
    // The eight pixels get eight different indices, from 0 to 3 * 60 + 7 = 187, so each stays
    // inside the 256-entry table and a misplaced pixel shows a different colour.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.GetScanLine(y)[x] = static_cast<BYTE>(x * 60 + y * 7);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = picture.CreateDDB(dc, TRUE);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // The expected colour comes from the same index formula that filled the rows: pixel
            // (1, 1) has index 67 and must show 0x21BC43. Row y of GetScanLine is taken to be row
            // y from the top.
            const RGBQUAD& e = picture.GetColorTable()[x * 60 + y * 7];
            EXPECT_EQ(DcRgb(dc, x, y), std::uint32_t{e.rgbRed} << 16 | std::uint32_t{e.rgbGreen} << 8 | e.rgbBlue)
                << x << "," << y;
        }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// ---- FromBitmap ----

HBITMAP DeviceBitmap5x4()
{
    // A 0x00RRGGBB value lies in memory as blue, green, red, 0, which is the layout of a 32-bit
    // bitmap, so PatternRgb values go in unchanged. Five such pixels fill 20 bytes, so rows need
    // no padding. CreateBitmap copies the bits, so the vector may end with the function; the
    // caller owns the bitmap.
    std::vector<std::uint32_t> pixels(5 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            pixels[static_cast<size_t>(y * 5 + x)] = PatternRgb(x, y);
    return CreateBitmap(5, 4, 1, 32, pixels.data());
}

TEST(CldibFromBitmap, CopiesADeviceBitmapIntoABottomUpPicture)
{
    HBITMAP bitmap = DeviceBitmap5x4();
    ASSERT_NE(bitmap, nullptr);
    CLDIB picture;
    // The earlier picture differs in size and depth, so leftovers of it would fail the checks
    // below. Five 24-bit pixels take 15 bytes in a 16-byte row, so the copy must also respect the
    // row padding.
    ASSERT_TRUE(picture.Create(2, 2, 8)); // replaced
    EXPECT_TRUE(picture.FromBitmap(bitmap, nullptr));
    ASSERT_TRUE(picture.IsValid());
    EXPECT_EQ(picture.GetBitCount(), 24);
    EXPECT_TRUE(picture.IsBottomUp());
    ASSERT_EQ(picture.GetWidth(), 5);
    ASSERT_EQ(picture.GetHeight(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Rgb(picture, x, y), PatternRgb(x, y)) << x << "," << y;
    // Deleting succeeds only if FromBitmap has deselected the bitmap from whatever context it used
    // for the copy.
    EXPECT_TRUE(DeleteObject(bitmap));
}

// A thousand copies leave no device context behind and the bitmap free to delete.
TEST(CldibFromBitmap, RepeatedCopiesLeaveNothingBehind)
{
    HBITMAP bitmap = DeviceBitmap5x4();
    // The baseline is taken after the bitmap exists and before the first copy, so a context left
    // over from any of the copies raises the later count.
    int contexts = platform::CountHandles(platform::HandleKind::DeviceContext);
    for (int i = 0; i < 1000; ++i) {
        CLDIB picture;
        ASSERT_TRUE(picture.FromBitmap(bitmap, nullptr)) << i;
    }
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::DeviceContext), contexts);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(CldibFromBitmap, Failures)
{
    // Not a bitmap: nothing to read, the picture is empty.
    CLDIB picture;
    // Starting from a valid picture shows that the failed call empties it, rather than leaving the
    // old contents.
    ASSERT_TRUE(picture.Create(2, 2, 24));
    EXPECT_FALSE(picture.FromBitmap(nullptr, nullptr));
    EXPECT_FALSE(picture.IsValid());

    // A bitmap another DC holds cannot be selected for the copy: the result says so, and the
    // picture is a black one of the bitmap's size.
    HBITMAP bitmap = DeviceBitmap5x4();
    HDC holder = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(holder, bitmap);
    // Counted after the holder context is created, so the holder is part of the baseline and the
    // failing path must release just what it opened itself.
    int contexts = platform::CountHandles(platform::HandleKind::DeviceContext);
    EXPECT_FALSE(picture.FromBitmap(bitmap, nullptr));
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::DeviceContext), contexts);
    // A false result does not mean an empty picture here: unlike the null bitmap above, this
    // failure leaves a valid picture with the right size but no copied pixels.
    ASSERT_TRUE(picture.IsValid());
    EXPECT_EQ(picture.GetWidth(), 5);
    EXPECT_EQ(picture.GetHeight(), 4);
    EXPECT_EQ(Rgb(picture, 0, 0), 0u);
    // The holder must give the bitmap up before DeleteObject can release it.
    SelectObject(holder, old);
    DeleteDC(holder);
    DeleteObject(bitmap);
}

// ---- CreatePalette ----

TEST(CldibCreatePalette, MostFrequentColoursComeFirst)
{
    // Columns 0 to 29 hold (255, 130, 3) and column 30 holds (10, 200, 77). Widening shifts back
    // and leaves the low bits zero: 130 >> 2 is 32 and becomes 128, 77 >> 3 is 9 and becomes 72.
    CLDIB picture;
    ASSERT_TRUE(picture.Create(31, 10, 24));
    // 300 pixels of one colour and 10 of another; each is reduced to 5-6-5 bits and widened again.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 31; ++x)
            picture.SetPixelRGB(x, y, x == 30 ? 10 : 255, x == 30 ? 200 : 130, x == 30 ? 77 : 3);
    HPALETTE palette = picture.CreatePalette();
    ASSERT_NE(palette, nullptr);
    std::vector<RGBQUAD> entries = EntriesOf(palette);
    // The palette has its full 256 entries although the picture has two colours.
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[0].rgbRed, 248);
    EXPECT_EQ(entries[0].rgbGreen, 128);
    EXPECT_EQ(entries[0].rgbBlue, 0);
    EXPECT_EQ(entries[1].rgbRed, 8);
    EXPECT_EQ(entries[1].rgbGreen, 200);
    EXPECT_EQ(entries[1].rgbBlue, 72);
    DeleteObject(palette);

    // White shows the upper end of the reduction: 31 << 3 is 248 and 63 << 2 is 252, so full
    // channels do not come back as 255.
    CLDIB white;
    ASSERT_TRUE(white.Create(3, 3, 24));
    std::memset(white.GetBits(), 0xFF, white.GetImageSize());
    palette = white.CreatePalette();
    entries = EntriesOf(palette);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].rgbRed, 248);
    EXPECT_EQ(entries[0].rgbGreen, 252);
    EXPECT_EQ(entries[0].rgbBlue, 248);
    DeleteObject(palette);
}

// A count stops at 65535: more pixels of a colour than that do not wrap around to few.
TEST(CldibCreatePalette, CountsSaturate)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(400, 200, 24)); // 80000 pixels
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            picture.SetPixelRGB(x, y, y < 5 ? 0 : 255, 255, 255); // 78000 white, 2000 cyan
    HPALETTE palette = picture.CreatePalette();
    std::vector<RGBQUAD> entries = EntriesOf(palette);
    ASSERT_FALSE(entries.empty());
    // Red alone tells the two colours apart, 248 for white and 0 for cyan.
    EXPECT_EQ(entries[0].rgbRed, 248);
    EXPECT_EQ(entries[1].rgbRed, 0);
    EXPECT_EQ(entries[1].rgbGreen, 252);
    DeleteObject(palette);
}

// Small pictures and large ones are counted differently; both rank the same colours the same
// way, and the places no colour takes go to the empty bins in bin order.
TEST(CldibCreatePalette, SmallAndLargePicturesRankAlike)
{
    struct Colour {
        int r, g, b;
        int share; // pixels of each hundred
    };
    // Two colours with equal shares: the lower bin comes first.
    const Colour colours[] = {{255, 0, 0, 50}, {0, 0, 255, 25}, {0, 255, 0, 25}};
    // Builds a picture of the given size with the shares above and returns its palette entries.
    // Both sizes used below are multiples of 100 pixels, so the shares come out exact: 50, 25, 25
    // and 10000, 5000, 5000.
    auto paletteOf = [&](int width, int height) {
        CLDIB picture;
        EXPECT_TRUE(picture.Create(width, height, 24));
        int pixel = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, ++pixel) {
                int place = pixel % 100;
                const Colour* c = &colours[0];
                // Walks the shares, taking each one off until the place falls inside one. Place 60
                // is past red's 50, leaves 10 and picks blue; place 80 leaves 30, then 5, and
                // picks green. The shares add up to 100, so the walk ends at a match.
                for (const Colour& candidate : colours) {
                    c = &candidate;
                    if (place < candidate.share)
                        break;
                    place -= candidate.share;
                }
                picture.SetPixelRGB(x, y, c->r, c->g, c->b);
            }
        HPALETTE palette = picture.CreatePalette();
        std::vector<RGBQUAD> entries = EntriesOf(palette);
        DeleteObject(palette);
        return entries;
    };
    std::vector<RGBQUAD> small = paletteOf(10, 10);
    std::vector<RGBQUAD> large = paletteOf(200, 100);
    ASSERT_EQ(small.size(), 256u);
    ASSERT_EQ(large.size(), 256u);
    // With blue in the lowest bits of a 5-6-5 bin number, blue is bin 31 and green bin 63 * 32 =
    // 2016, so blue wins the tie. Red has the highest bin but the largest count. Bins 0, 1 and 2
    // are empty and follow as blue 0, 8 and 16.
    const int expected[][3] = {{248, 0, 0}, {0, 0, 248}, {0, 252, 0}, {0, 0, 0}, {0, 0, 8}, {0, 0, 16}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(small[i].rgbRed, expected[i][0]);
        EXPECT_EQ(small[i].rgbGreen, expected[i][1]);
        EXPECT_EQ(small[i].rgbBlue, expected[i][2]);
    }
    // All four bytes of all 256 entries are compared, so the filler entries and the reserved byte
    // must agree too.
    for (size_t i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(&small[i], &large[i], sizeof(RGBQUAD)), 0);
    }
}

// The table is taken over in its own order and without the 5-6-5 reduction: entry 1 stays blue 1,
// green 2, red 3, values the reduction would turn to 0. The pixels play no part, so the test does
// not set them.
TEST(CldibCreatePalette, IndexedPicturesUseTheirTable)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(2, 2, 4));
    for (int i = 0; i < 16; ++i)
        picture.GetColorTable()[i] =
            RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(2 * i), static_cast<BYTE>(3 * i), 0};
    HPALETTE palette = picture.CreatePalette();
    std::vector<RGBQUAD> entries = EntriesOf(palette);
    ASSERT_EQ(entries.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(entries[static_cast<size_t>(i)].rgbBlue, i);
        EXPECT_EQ(entries[static_cast<size_t>(i)].rgbGreen, 2 * i);
        EXPECT_EQ(entries[static_cast<size_t>(i)].rgbRed, 3 * i);
    }
    DeleteObject(palette);
}

class CldibPaletteFileTest : public DeviceRootTest {
protected:
    // Writes the file, loads it into the caller's picture and returns a palette the caller must
    // delete. Each call overwrites p.bmp. The load is checked with EXPECT because ASSERT needs a
    // function that returns void.
    HPALETTE PaletteOfFile(const BmpSpec& spec, CLDIB& picture)
    {
        WriteHostFile("p.bmp", BuildBmp(spec));
        EXPECT_EQ(picture.LoadBMP(DevicePath("p.bmp").c_str()), 0);
        return picture.CreatePalette();
    }
};

// Channel masks decide how 16- and 32-bit pixels are read; a broken mask gives no palette.
TEST_F(CldibPaletteFileTest, MasksOfSixteenAndThirtyTwoBitPictures)
{
    struct Case {
        const char* name;
        std::uint16_t bitCount;
        std::uint32_t compression;
        std::uint32_t masks[3];
        std::vector<std::uint8_t> pixel; // every pixel's bytes
        bool hasPalette;
        BYTE red, green, blue; // the first entry
    };
    // Pixel bytes are little-endian: 0x00, 0x7C is 0x7C00, full red in 5-5-5, and 0xE0, 0x07 is
    // 0x07E0, full green in 5-6-5. The 8-8-8 values are multiples of 8, so the reduction keeps
    // them. Ten-bit blue 0x3FF becomes 255, then 248. The broken red mask 0xF00F has a gap between
    // its bits.
    const Case cases[] = {
        {"default_555", 16, BI_RGB, {}, {0x00, 0x7C}, true, 248, 0, 0},
        {"bitfields_565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07}, true, 0, 252, 0},
        {"default_888", 32, BI_RGB, {}, {0x10, 0x20, 0x30, 0}, true, 0x30, 0x20, 0x10},
        // Ten-bit channels keep their eight highest bits.
        {"bitfields_10_bit",
         32,
         BI_BITFIELDS,
         {0x3FF00000, 0x000FFC00, 0x000003FF},
         {0xFF, 0x03, 0x00, 0x00},
         true,
         0,
         0,
         248},
        {"broken_mask", 16, BI_BITFIELDS, {0xF00F, 0x07E0, 0x001F}, {0, 0}, false, 0, 0, 0},
        {"empty_mask", 32, BI_BITFIELDS, {0, 0xFF00, 0xFF}, {0, 0, 0, 0}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec spec;
        spec.width = 4;
        spec.height = 3;
        spec.bitCount = c.bitCount;
        spec.compression = c.compression;
        if (c.compression == BI_BITFIELDS)
            spec.table = MaskTable(c.masks[0], c.masks[1], c.masks[2]);
        // Four pixels of 16 or 32 bits fill whole 4-byte units, so rows have no padding and
        // repeating the pixel's bytes over three rows keeps them aligned.
        size_t stride = StrideFor(4, c.bitCount);
        for (size_t i = 0; i < stride * 3; ++i)
            spec.pixels.push_back(c.pixel[i % c.pixel.size()]);
        CLDIB picture;
        HPALETTE palette = PaletteOfFile(spec, picture);
        // The load inside PaletteOfFile is expected to succeed for the bad masks as well; they
        // show up here, as a missing palette.
        ASSERT_EQ(palette != nullptr, c.hasPalette);
        if (palette == nullptr)
            continue;
        std::vector<RGBQUAD> entries = EntriesOf(palette);
        EXPECT_EQ(entries[0].rgbRed, c.red);
        EXPECT_EQ(entries[0].rgbGreen, c.green);
        EXPECT_EQ(entries[0].rgbBlue, c.blue);
        DeleteObject(palette);
    }
}

// A 16-bit row of odd width is counted with its padding pixel.
TEST(CldibCreatePalette, OddSixteenBitRowsCountTheirPadding)
{
    // One 16-bit pixel takes 2 bytes, and the row is padded to 4, which leaves room for exactly
    // one more pixel. Each row thus counts one red 0x7C00 and one blue 0x001F.
    CLDIB picture;
    ASSERT_TRUE(picture.Create(1, 3, 16));
    for (int y = 0; y < 3; ++y) {
        BYTE* row = picture.GetScanLine(y);
        row[0] = 0x00, row[1] = 0x7C; // red
        row[2] = 0x1F, row[3] = 0x00; // blue in the padding
    }
    HPALETTE palette = picture.CreatePalette();
    std::vector<RGBQUAD> entries = EntriesOf(palette);
    ASSERT_GE(entries.size(), 2u);
    // Both colours are counted three times, so a set is compared and their order does not matter
    // here.
    std::set<std::uint32_t> firstTwo;
    for (int i = 0; i < 2; ++i)
        firstTwo.insert(std::uint32_t{entries[static_cast<size_t>(i)].rgbRed} << 16 |
                        entries[static_cast<size_t>(i)].rgbBlue);
    EXPECT_EQ(firstTwo, (std::set<std::uint32_t>{0xF80000, 0x0000F8}));
    DeleteObject(palette);
}

TEST(CldibCreatePalette, NoPaletteWithoutPicture) { EXPECT_EQ(CLDIB().CreatePalette(), nullptr); }

// ---- Draw ----

TEST(CldibDraw, WholePictureAtItsSize)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(4, 3, 24));
    FillPattern(picture);
    // The target is two columns and two rows larger than the picture, so drawing too far would
    // show against the black.
    MemoryDc target(6, 5);
    // The result is the number of rows drawn, here the picture's height.
    EXPECT_EQ(picture.Draw(target.dc(), nullptr, nullptr), 3);
    // Every pixel, the last column and row included; nothing outside.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(DcRgb(target.dc(), x, y), x < 4 && y < 3 ? PatternRgb(x, y) : 0u) << x << "," << y;
}

// A source rectangle means the same part of the picture, counted from the top, in both row orders
// and whether it is copied at its size or stretched.
TEST(CldibDraw, PartAndStretch)
{
    for (int height : {3, -3}) {
        SCOPED_TRACE(height);
        CLDIB picture;
        ASSERT_TRUE(picture.Create(4, height, 24));
        FillPattern(picture);
        {
            // The same size: the source rectangle (1, 1)-(3, 3) lands at (2, 0).
            MemoryDc target(6, 5);
            // Right and bottom edges are exclusive, so both rectangles are 2 x 2. Rows 1 and 2
            // from the top are rows 1 and 0 from the bottom, so a source offset counted from the
            // wrong end would show other rows.
            RECT to{2, 0, 4, 2}, from{1, 1, 3, 3};
            EXPECT_NE(picture.Draw(target.dc(), &to, &from), 0);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    EXPECT_EQ(DcRgb(target.dc(), 2 + x, y), PatternRgb(1 + x, 1 + y)) << x << "," << y;
            // These two points lie just left of and just below the target rectangle and must stay
            // black.
            EXPECT_EQ(DcRgb(target.dc(), 1, 0), 0u);
            EXPECT_EQ(DcRgb(target.dc(), 2, 2), 0u);
        }
        {
            // Twice the size: each source pixel becomes a 2 x 2 block.
            MemoryDc target(8, 6);
            // A null source rectangle stands for the whole 4 x 3 picture. Target pixel (5, 3), for
            // example, shows picture pixel (2, 1).
            RECT to{0, 0, 8, 6};
            EXPECT_NE(picture.Draw(target.dc(), &to, nullptr), 0);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x)
                    EXPECT_EQ(DcRgb(target.dc(), x, y), PatternRgb(x / 2, y / 2)) << x << "," << y;
        }
        {
            // The top two rows' left half, stretched to twice its size.
            MemoryDc target(4, 4);
            // The source starts at the top here, which in a bottom-up picture is the far end of
            // the stored rows, so stretching has to convert the offset as well.
            RECT to{0, 0, 4, 4}, from{0, 0, 2, 2};
            EXPECT_NE(picture.Draw(target.dc(), &to, &from), 0);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(DcRgb(target.dc(), x, y), PatternRgb(x / 2, y / 2)) << x << "," << y;
        }
    }
}

TEST_F(CldibPaletteFileTest, DrawReportsWhatItCannotDraw)
{
    MemoryDc target(4, 4);
    CLDIB empty;
    // Assertions are recorded as message boxes. Clearing the record before each Draw lets the
    // comparison demand exactly one text, the one for that refusal.
    platform::ClearRecordedMessageBoxes();
    EXPECT_EQ(empty.Draw(target.dc(), nullptr, nullptr), 0);
    EXPECT_EQ(RecordedTexts(), std::vector<std::wstring>{AssertionText(792)});

    BmpSpec broken;
    broken.bitCount = 16;
    broken.compression = BI_BITFIELDS;
    // The same split red mask as in the palette test. LoadBMP accepts the file, so the refusal has
    // to come from Draw, with a different assertion from that of an empty picture.
    broken.table = MaskTable(0xF00F, 0x07E0, 0x001F);
    CLDIB picture;
    WriteHostFile("broken.bmp", BuildBmp(broken));
    ASSERT_EQ(picture.LoadBMP(DevicePath("broken.bmp").c_str()), 0);
    platform::ClearRecordedMessageBoxes();
    EXPECT_EQ(picture.Draw(target.dc(), nullptr, nullptr), 0);
    EXPECT_EQ(RecordedTexts(), std::vector<std::wstring>{AssertionText(798)});
}

} // namespace
