// Fills, block transfers and pixel access: exclusive edges, clipping at both surfaces and at the
// clip rectangle, origins, and transfers between pixel formats.
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "tests/platform/gdi_fixture.h"

using namespace gditest;

namespace {

// ---- fills

struct FillCase {
    const char* why;
    // These are logical coordinates, before the viewport origin is added.
    RECT rect;     // as passed
    POINT origin;  // viewport origin
    // {} has right equal to left, and the test takes that as no clip at all.
    RECT clip;     // logical clip rectangle; empty = none
    // These are device coordinates, after origin, clip and surface edges have been applied; all
    // zeros means that nothing is painted.
    RECT expected; // target pixels painted
};

// The negative origin turns (12, 12, 14, 15) into (2, 2, 4, 5), which lies on the surface. In the
// last case the clip (0, 0, 4, 4) moves along with the fill to (2, 2, 6, 6) and cuts it there.
const FillCase kFillCases[] = {
    {"inside: right and bottom excluded", {2, 3, 5, 7}, {0, 0}, {}, {2, 3, 5, 7}},
    {"the whole surface", {0, 0, 10, 10}, {0, 0}, {}, {0, 0, 10, 10}},
    {"overhanging every edge is cut at the surface", {-4, -3, 15, 12}, {0, 0}, {}, {0, 0, 10, 10}},
    {"one pixel", {9, 9, 10, 10}, {0, 0}, {}, {9, 9, 10, 10}},
    {"entirely outside paints nothing", {10, 0, 14, 5}, {0, 0}, {}, {0, 0, 0, 0}},
    {"the origin moves the rectangle", {0, 0, 3, 3}, {4, 5}, {}, {4, 5, 7, 8}},
    {"negative origin brings an outside rectangle in", {12, 12, 14, 15}, {-10, -10}, {}, {2, 2, 4, 5}},
    {"the clip rectangle limits the fill", {0, 0, 10, 10}, {0, 0}, {3, 4, 6, 8}, {3, 4, 6, 8}},
    {"whole rows in the middle are one run in memory", {0, 3, 10, 7}, {0, 0}, {}, {0, 3, 10, 7}},
    {"a clip of whole rows limits such a run", {-2, 0, 12, 10}, {0, 0}, {0, 6, 10, 9}, {0, 6, 10, 9}},
    {"the clip rectangle is logical: the origin moves it", {0, 0, 10, 10}, {2, 2}, {0, 0, 4, 4}, {2, 2, 6, 6}},
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, FillSolidRectAndPatBltPaintExactlyTheRectangle)
{
    const FillCase& c = GetParam();
    // A device bitmap stores its rows top-down, a DIB section of positive height bottom-up.
    for (int primitive = 0; primitive < 6; ++primitive) {
        // The six rounds are two kinds of bitmap times three ways to fill: 0 to 2 use the device
        // bitmap, 3 to 5 the section, and the remainder by 3 picks the call. Round 4 is therefore
        // PatBlt on a section.
        void* bits = nullptr;
        HBITMAP bitmap = primitive < 3 ? CreateBitmap(10, 10, 1, 32, nullptr)
                                       : CreateDIBSection(nullptr, MakeDibInfo(10, 10, 32).get(), DIB_RGB_COLORS,
                                                          &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        Surface s(10, 10, bitmap, kWhite);
        // The origin has to be set before the clip, because the clip rectangle is converted to
        // device coordinates when it is set.
        SetViewportOrgEx(s.dc, c.origin.x, c.origin.y, nullptr);
        if (c.clip.right > c.clip.left)
            IntersectClipRect(s.dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        HBRUSH brush = CreateSolidBrush(kRed);
        // PatBlt takes its colour from the selected brush; the other two calls get theirs from the
        // background colour or as an argument.
        HGDIOBJ oldBrush = SelectObject(s.dc, brush);
        if (primitive % 3 == 0) {
            // What the framework's FillSolidRect does.
            SetBkColor(s.dc, kRed);
            // With no text to draw, ETO_OPAQUE only fills the rectangle with the background
            // colour.
            ExtTextOutW(s.dc, 0, 0, ETO_OPAQUE, &c.rect, nullptr, 0, nullptr);
        } else if (primitive % 3 == 1) {
            // PatBlt takes a width and a height where the other two take the right and bottom
            // edges.
            PatBlt(s.dc, c.rect.left, c.rect.top, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top, PATCOPY);
        } else {
            FillRect(s.dc, &c.rect, brush);
        }
        SelectObject(s.dc, oldBrush);
        DeleteObject(brush);
        // Comparing whole pictures catches a stray pixel outside the rectangle as well as a
        // missing one inside it.
        EXPECT_EQ(s.Picture(kWhite, kRed), RectPicture(10, 10, c.expected))
            << c.why << " (primitive " << primitive << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Gdi, FillTest, ::testing::ValuesIn(kFillCases));

TEST(GdiPatBlt, RasterOperationsWithoutSourceCombinePatternAndDestination)
{
    // PATCOPY depends on the brush alone and DSTINVERT on the destination alone: blue (0, 0, 255)
    // inverts to (255, 255, 0). PATINVERT is the exclusive or of red and blue, (255, 0, 255).
    struct Case {
        DWORD rop;
        COLORREF expected; // brush red over a blue destination
    } cases[] = {
        {PATCOPY, kRed},
        {BLACKNESS, kBlack},
        {WHITENESS, kWhite},
        {DSTINVERT, RGB(255, 255, 0)},
        {PATINVERT, RGB(255, 0, 255)},
    };
    for (const Case& c : cases) {
        Surface s(4, 4, kBlue);
        HBRUSH brush = CreateSolidBrush(kRed);
        HGDIOBJ old = SelectObject(s.dc, brush);
        // The call covers pixels 1 and 2 on both axes, so (1, 1) is its first pixel and (3, 3) the
        // first one past its corner.
        EXPECT_TRUE(PatBlt(s.dc, 1, 1, 2, 2, c.rop));
        EXPECT_EQ(s.At(1, 1), c.expected) << std::hex << c.rop;
        EXPECT_EQ(s.At(3, 3), kBlue) << std::hex << c.rop;
        SelectObject(s.dc, old);
        DeleteObject(brush);
    }
}

TEST(GdiPatBlt, ANullBrushPaintsNothingAndASourceOperationIsRefused)
{
    Surface s(4, 4, kBlue);
    SelectObject(s.dc, GetStockObject(NULL_BRUSH));
    PatBlt(s.dc, 0, 0, 4, 4, PATCOPY);
    EXPECT_EQ(s.Count(kBlue), 16);
    // SRCCOPY needs a source bitmap and PatBlt has none to offer, so the call returns FALSE.
    EXPECT_FALSE(PatBlt(s.dc, 0, 0, 4, 4, SRCCOPY));
}

// ---- BitBlt clipping

struct BlitCase {
    const char* why;
    // Sizes may be negative, and source coordinates may lie outside the source; both are part of
    // what is tested.
    int x, y, width, height, sourceX, sourceY;
    RECT clip;     // destination clip; empty = none
    RECT expected; // destination pixels copied
};

// Cutting on one surface shifts the other. In the third case rows start at -3 and the source has
// only four, so rows -3 to 0 have a source and only row 0 is visible. In the fifth case the copy
// starts at source (-2, -1), so the first existing pixel lands on (2, 1).
const BlitCase kBlitCases[] = {
    {"plain copy", 1, 1, 3, 2, 0, 0, {}, {1, 1, 4, 3}},
    {"cut at the destination's right and bottom", 7, 8, 6, 6, 0, 0, {}, {7, 8, 10, 10}},
    {"cut at the destination's left and top (and the source's 4 rows)", -2, -3, 5, 5, 0, 0, {}, {0, 0, 3, 1}},
    {"cut at the source's right and bottom (source 6 x 4)", 0, 0, 8, 8, 3, 1, {}, {0, 0, 3, 3}},
    {"cut at the source's left and top", 0, 0, 5, 5, -2, -1, {}, {2, 1, 5, 5}},
    {"cut at the destination clip", 0, 0, 6, 4, 0, 0, {2, 1, 4, 9}, {2, 1, 4, 4}},
    {"negative width runs leftwards from x", 5, 0, -3, 2, 3, 0, {}, {2, 0, 5, 2}},
};

class BlitTest : public ::testing::TestWithParam<BlitCase> {};

TEST_P(BlitTest, SourceCopyIsClippedAtBothSurfacesAndTheClip)
{
    const BlitCase& c = GetParam();
    // The source is one plain colour, so this test shows where pixels arrive but not which ones;
    // the next test checks their places.
    Surface source(6, 4, kRed);
    Surface dest(10, 10, kWhite);
    if (c.clip.right > c.clip.left)
        IntersectClipRect(dest.dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    // The call succeeds although most cases are cut; clipping is no failure.
    EXPECT_TRUE(BitBlt(dest.dc, c.x, c.y, c.width, c.height, source.dc, c.sourceX, c.sourceY, SRCCOPY));
    EXPECT_EQ(dest.Picture(kWhite, kRed), RectPicture(10, 10, c.expected)) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Gdi, BlitTest, ::testing::ValuesIn(kBlitCases));

TEST(GdiBitBlt, CopiesPixelsToTheirPlaceAndHonoursBothOrigins)
{
    Surface source(4, 4, kWhite);
    SetPixel(source.dc, 1, 2, kRed);
    SetPixel(source.dc, 2, 0, kBlue);
    Surface dest(8, 8, kBlack);
    SetViewportOrgEx(source.dc, -1, 0, nullptr); // logical (2, 2) is pixel (1, 2)
    SetViewportOrgEx(dest.dc, 3, 3, nullptr);
    BitBlt(dest.dc, 0, 0, 4, 4, source.dc, 0, 0, SRCCOPY);
    // Source logical (x, y) = pixel (x - 1, y) lands on destination pixel (x + 3, y + 3).
    EXPECT_EQ(dest.At(5, 5), kRed);
    // The blue pixel (2, 0) has logical x 3 in the source, and the destination's origin adds 3 to
    // both coordinates: (6, 3).
    EXPECT_EQ(dest.At(6, 3), kBlue);
    EXPECT_EQ(dest.At(3, 3), kBlack) << "source pixel (-1, 0) does not exist";
}

TEST(GdiBitBlt, OverlappingCopyWithinOneBitmapMovesThePicture)
{
    Surface s(6, 6, kWhite);
    // Each of the nine pixels gets its own colour, so a pixel copied twice or to the wrong place
    // shows up.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(s.dc, x, y, RGB(x * 50, y * 50, 7));
    // Source and destination share pixels 1 and 2 on both axes. A plain forward copy would
    // overwrite (1, 1) before reading it as the source of (2, 2).
    BitBlt(s.dc, 1, 1, 3, 3, s.dc, 0, 0, SRCCOPY);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(s.At(x + 1, y + 1), RGB(x * 50, y * 50, 7)) << x << "," << y;
}

TEST(GdiBitBlt, SourceRasterOperationsCombineSourceAndDestination)
{
    // The operations work bit by bit in each channel. For red, 0xF0 and 0xCC give 0xC0 with
    // SRCAND, 0xFC with SRCPAINT and 0x3C with SRCINVERT. The three channels differ, so a swapped
    // channel would fail too.
    struct Case {
        DWORD rop;
        COLORREF expected; // source 0x00F0F0 (COLORREF) over destination 0x0000FF... as below
    } cases[] = {
        {SRCCOPY, RGB(0xF0, 0x0F, 0x33)},
        {SRCAND, RGB(0xF0 & 0xCC, 0x0F & 0xAA, 0x33 & 0x55)},
        {SRCPAINT, RGB(0xF0 | 0xCC, 0x0F | 0xAA, 0x33 | 0x55)},
        {SRCINVERT, RGB(0xF0 ^ 0xCC, 0x0F ^ 0xAA, 0x33 ^ 0x55)},
        {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xCC)},
    };
    for (const Case& c : cases) {
        // New surfaces for each operation keep one result from becoming the next one's
        // destination.
        Surface source(2, 2, RGB(0xF0, 0x0F, 0x33));
        Surface dest(2, 2, RGB(0xCC, 0xAA, 0x55));
        BitBlt(dest.dc, 0, 0, 2, 2, source.dc, 0, 0, c.rop);
        EXPECT_EQ(dest.At(1, 1), c.expected) << std::hex << c.rop;
    }
}

// ---- formats

TEST(GdiFormats, BottomUp24BitSectionAndDeviceBitmapExchangePixelsExactly)
{
    DibInfo info = MakeDibInfo(3, 2, 24);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    // Bottom-up: the first stored row is the picture's bottom row. Rows are 12 bytes (9 + padding).
    auto* bytes = static_cast<std::uint8_t*>(bits);
    // Each pixel is stored as blue, green, red, so the bytes 10, 20, 30 of the top row read back
    // as RGB(30, 20, 10).
    const std::uint8_t bottom[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::uint8_t top[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    std::memcpy(bytes, bottom, 9);
    std::memcpy(bytes + 12, top, 9);
    Surface picture(3, 2, section, kWhite);
    // Surface's fill painted it white: write the rows again.
    std::memcpy(bytes, bottom, 9);
    std::memcpy(bytes + 12, top, 9);

    Surface device(3, 2, kBlack);
    BitBlt(device.dc, 0, 0, 3, 2, picture.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(device.At(0, 0), RGB(30, 20, 10)) << "top row on top";
    EXPECT_EQ(device.At(2, 0), RGB(90, 80, 70));
    // Pixel (1, 1) is the second of the bottom row, stored as 4, 5, 6 in the first row of memory.
    EXPECT_EQ(device.At(1, 1), RGB(6, 5, 4));

    // And back into a fresh section, as a picture is made from a device bitmap.
    DibInfo info2 = MakeDibInfo(3, 2, 24);
    void* bits2 = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, info2.get(), DIB_RGB_COLORS, &bits2, nullptr, 0);
    Surface copied(3, 2, copy, kWhite);
    BitBlt(copied.dc, 0, 0, 3, 2, device.dc, 0, 0, SRCCOPY);
    // Only the nine pixel bytes of each row are compared; the three padding bytes after them hold
    // no picture.
    EXPECT_EQ(std::memcmp(bits2, bottom, 9), 0);
    EXPECT_EQ(std::memcmp(static_cast<std::uint8_t*>(bits2) + 12, top, 9), 0);
}

TEST(GdiFormats, PalettisedSourcesGoThroughTheirColourTables)
{
    // The leftmost pixel sits in the highest bits of a byte: 0x31 holds index 3 and then 1 at four
    // bits per pixel, and 0x80 sets only the first pixel at one bit.
    struct Case {
        int bitsPerPixel;
        std::uint8_t firstByte; // first stored byte of the bottom row
        int index;              // colour index of pixel (0, bottom)
    } cases[] = {{8, 2, 2}, {4, 0x31, 3}, {1, 0x80, 1}};
    for (const Case& c : cases) {
        DibInfo info = MakeDibInfo(2, 2, c.bitsPerPixel);
        // biClrUsed tells how many table entries count. Four is fewer than 8 or 4 bits could
        // address, and one bit can address only two.
        info.header.biClrUsed = c.bitsPerPixel == 1 ? 2 : 4;
        // RGBQUAD stores blue first, then green and red, the reverse of the order in RGB().
        info.colors[0] = {0, 0, 0, 0};
        info.colors[1] = {255, 0, 0, 0}; // blue
        info.colors[2] = {0, 255, 0, 0}; // green
        info.colors[3] = {0, 0, 255, 0}; // red
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(section, nullptr);
        Surface picture(2, 2, section, kBlack);
        // The byte is written after Surface has filled the bitmap, which would otherwise overwrite
        // it.
        static_cast<std::uint8_t*>(bits)[0] = c.firstByte;
        Surface device(2, 2, kWhite);
        BitBlt(device.dc, 0, 0, 2, 2, picture.dc, 0, 0, SRCCOPY);
        COLORREF expected = c.index == 1 ? kBlue : c.index == 2 ? kGreen : kRed;
        EXPECT_EQ(device.At(0, 1), expected) << c.bitsPerPixel << " bits";
        // The first byte belongs to the bottom row, so the top row still shows the black of the
        // fill.
        EXPECT_EQ(device.At(0, 0), kBlack) << c.bitsPerPixel << " bits";
    }
}

TEST(GdiFormats, MonochromeDeviceBitmapsTakeTheDestinationsTextAndBackgroundColours)
{
    Surface picture(2, 2, CreateBitmap(2, 2, 1, 1, nullptr), kBlack);
    SetPixel(picture.dc, 0, 0, kWhite);

    Surface device(2, 2, kBlue);
    // These colours are set on the destination, which decides what black and white bits turn into.
    SetTextColor(device.dc, kRed);
    SetBkColor(device.dc, kGreen);
    BitBlt(device.dc, 0, 0, 2, 2, picture.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(device.At(0, 0), kGreen) << "white bits become the background colour";
    EXPECT_EQ(device.At(1, 0), kRed) << "black bits become the text colour";

    // Colour to monochrome: the source's background colour becomes white, all else black.
    HDC monoDc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(monoDc, 2, 2); // monochrome, like the DC's first bitmap
    BITMAP description{};
    GetObjectW(target, sizeof description, &description);
    EXPECT_EQ(description.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(monoDc, target);
    // In this direction the source DC's background colour counts. Pixel (1, 0) is red by now and
    // becomes white; (0, 0) is green and becomes black.
    SetBkColor(device.dc, kRed);
    BitBlt(monoDc, 0, 0, 2, 2, device.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(monoDc, 1, 0), kWhite);
    EXPECT_EQ(GetPixel(monoDc, 0, 0), kBlack);
    SelectObject(monoDc, old);
    DeleteObject(target);
    DeleteDC(monoDc);
}

TEST(GdiFormats, SixteenBitSectionsKeepFiveOrSixBitsPerChannel)
{
    // Five bits turn green 128 into step 16 of 31, read back as 132; six bits make it step 32 of
    // 63, read back as 130. Blue 9 falls to step 1 of 31 and reads as 8.
    struct Case {
        // The masks are in the order red, green, blue; a zero first mask means that none are
        // passed.
        DWORD masks[3];
        COLORREF written, read;
    } cases[] = {
        {{0, 0, 0}, RGB(255, 128, 9), RGB(255, 132, 8)},                // default 5-5-5
        {{0xF800, 0x07E0, 0x001F}, RGB(255, 128, 9), RGB(255, 130, 8)}, // 5-6-5 bit fields
    };
    for (const Case& c : cases) {
        // With BI_BITFIELDS the three masks are read from directly behind the 40-byte header, so
        // they must follow it in memory.
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info{};
        info.header = MakeDibInfo(2, 2, 16).header;
        if (c.masks[0] != 0) {
            info.header.biCompression = BI_BITFIELDS;
            std::memcpy(info.masks, c.masks, sizeof info.masks);
        }
        void* bits = nullptr;
        HBITMAP section =
            CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(section, nullptr);
        // The colour is written by the surface's own fill, so the fill's conversion to 16 bits is
        // tested together with the reading.
        Surface s(2, 2, section, c.written);
        EXPECT_EQ(s.At(1, 1), c.read) << std::hex << c.masks[1];
        // SetPixel returns the colour really stored; white is full scale in every channel and so
        // comes back unchanged.
        EXPECT_EQ(SetPixel(s.dc, 0, 0, kWhite), kWhite);
    }
}

TEST(GdiFormats, SetDIBitsToDeviceWritesAPictureTopRowOnTopForBothRowOrders)
{
    // A positive height means that the first stored row is the bottom one, a negative height that
    // it is the top one.
    for (int height : {2, -2}) {
        // Stored rows: first (A, B, C), then (D, E, F), each padded to 12 bytes.
        const std::uint8_t stored[24] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 4, 4, 4, 5, 5, 5, 6, 6, 6, 0, 0, 0};
        DibInfo info = MakeDibInfo(3, height, 24);
        Surface device(3, 2, kWhite);
        EXPECT_EQ(SetDIBitsToDevice(device.dc, 0, 0, 3, 2, 0, 0, 0, 2, stored, info.get(), DIB_RGB_COLORS), 2);
        // With height 2 the second stored row is on top, so D (4) is top left and C (3) bottom
        // right; with -2 it is A (1) and F (6). The colours are grey, so channel order plays no
        // part.
        COLORREF topLeft = height > 0 ? RGB(4, 4, 4) : RGB(1, 1, 1);
        COLORREF bottomRight = height > 0 ? RGB(3, 3, 3) : RGB(6, 6, 6);
        EXPECT_EQ(device.At(0, 0), topLeft) << height;
        EXPECT_EQ(device.At(2, 1), bottomRight) << height;
    }
}

TEST(GdiFormats, AnEightBitDeviceBitmapTakesThePicturesColoursExactly)
{
    DibInfo info = MakeDibInfo(2, 1, 8);
    info.colors[0] = {11, 22, 33, 0};
    info.colors[1] = {44, 55, 66, 0};
    // These are table indexes: the first pixel uses entry 1 and the second entry 0. The last two
    // bytes pad the row to four.
    const std::uint8_t stored[4] = {1, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 1, 1, 8, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetDIBitsToDevice(dc, 0, 0, 2, 1, 0, 0, 0, 1, stored, info.get(), DIB_RGB_COLORS);
    // Entry 1 is stored as blue 44, green 55, red 66. Matching it to the nearest of a fixed set of
    // colours could change it, which the exact comparison rules out.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(66, 55, 44));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(33, 22, 11));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(GdiFormats, ColourTablesFollowHeadersOfAnySizeAndPaletteIndexes)
{
    // A larger header (as newer BMP files carry) pushes the colour table back.
    struct {
        BITMAPINFOHEADER header;
        // These 68 bytes stay zero. The table starts biSize bytes from the beginning, so code that
        // assumed 40 would read black from here.
        std::uint8_t rest[108 - 40];
        RGBQUAD colors[2];
    } big{};
    big.header = MakeDibInfo(1, 1, 1).header;
    big.header.biSize = 108;
    big.colors[0] = {0, 0, 255, 0}; // red
    big.colors[1] = {255, 0, 0, 0}; // blue
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&big), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    // The fill has to find red in the section's colour table, which makes the pixel's bit 0.
    Surface picture(1, 1, section, kRed);
    EXPECT_EQ(static_cast<std::uint8_t*>(bits)[0] & 0x80, 0) << "red is entry 0";
    EXPECT_EQ(picture.At(0, 0), kRed);

    // DIB_PAL_COLORS: the table holds indexes into the DC's selected palette.
    struct {
        WORD palVersion, palNumEntries;
        // PALETTEENTRY stores red first, unlike the RGBQUAD entries above.
        PALETTEENTRY entries[3];
    } logical{0x300, 3, {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
    ASSERT_NE(palette, nullptr);
    Surface device(2, 1, kWhite);
    HPALETTE old = SelectPalette(device.dc, palette, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    struct {
        BITMAPINFOHEADER header;
        // Bit value 0 leads to palette entry 2 and bit value 1 to entry 0, so pixel 0 becomes (70,
        // 80, 90) and pixel 1 (10, 20, 30).
        WORD indexes[2];
    } info{MakeDibInfo(2, 1, 1).header, {2, 0}};
    const std::uint8_t row[4] = {0x40, 0, 0, 0}; // pixel 0 uses entry 0, pixel 1 entry 1
    SetDIBitsToDevice(device.dc, 0, 0, 2, 1, 0, 0, 0, 1, row, reinterpret_cast<BITMAPINFO*>(&info), DIB_PAL_COLORS);
    EXPECT_EQ(device.At(0, 0), RGB(70, 80, 90));
    EXPECT_EQ(device.At(1, 0), RGB(10, 20, 30));
    // The old palette goes back in first, so that the new one is no longer selected when it is
    // deleted.
    EXPECT_EQ(SelectPalette(device.dc, old, FALSE), palette);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(GdiFormats, StretchDIBitsScalesByNearestNeighbour)
{
    // A 2 x 1 picture, red then blue, stretched over 4 x 2.
    const std::uint8_t stored[8] = {0, 0, 255, 255, 0, 0, 0, 0};
    DibInfo info = MakeDibInfo(2, 1, 24);
    Surface device(4, 2, kWhite);
    // Each destination column takes source column x * 2 / 4, so columns 0 and 1 are red and
    // columns 2 and 3 blue; both rows repeat the single source row.
    StretchDIBits(device.dc, 0, 0, 4, 2, 0, 0, 2, 1, stored, info.get(), DIB_RGB_COLORS, SRCCOPY);
    // Blue is neither of the two colours passed to Picture and appears as '?'; the next check
    // tells which colour it is.
    EXPECT_EQ(device.Picture(kWhite, kRed), "##??\n##??\n");
    EXPECT_EQ(device.At(3, 1), kBlue);
}

// ---- pixels

TEST(GdiPixels, DeviceBitmapsStartWithTheirInitialBitsInWordAlignedRows)
{
    // Two rows of a 3-pixel monochrome bitmap, each padded to a 16-bit word.
    const std::uint8_t rows[4] = {0xA0, 0x00, 0x40, 0x00};
    Surface picture(3, 2, CreateBitmap(3, 2, 1, 1, nullptr), kBlack);
    HBITMAP initial = CreateBitmap(3, 2, 1, 1, rows);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, initial);
    BitBlt(picture.dc, 0, 0, 3, 2, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(picture.Picture(kBlack, kWhite), "#.#\n.#.\n");
    // The bitmap must leave the DC before it is deleted, and the DC goes last.
    SelectObject(dc, old);
    DeleteObject(initial);
    DeleteDC(dc);
}

TEST(GdiPixels, OutsideTheBitmapOrTheClipNothingIsReadOrWritten)
{
    Surface s(4, 4, kWhite);
    // Only pixels 0 and 1 on each axis stay open to drawing and reading through the DC.
    IntersectClipRect(s.dc, 0, 0, 2, 2);
    EXPECT_EQ(SetPixel(s.dc, 1, 1, kRed), kRed);
    EXPECT_EQ(GetPixel(s.dc, 1, 1), kRed);
    // (3, 3) exists in the bitmap but lies outside the clip, and both calls refuse it in the same
    // way as a point off the surface.
    EXPECT_EQ(SetPixel(s.dc, 3, 3, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.dc, 3, 3), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.dc, 4, 0), CLR_INVALID);
    // At sees this pixel although the clip hides it from GetPixel, so it can show that the refused
    // write changed nothing.
    EXPECT_EQ(s.At(3, 3), kWhite);
}

} // namespace
