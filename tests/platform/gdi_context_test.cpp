// Device-context state: selection and its bookkeeping, the saved-state stack, device
// capabilities, and DCs on window surfaces with their origin and visible area.
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/surface_dc.h"
#include "platform/handles/handle_table.h"
#include "platform/win32.h"
#include "tests/platform/gdi_fixture.h"

using namespace gditest;

namespace {

// Exercises the state a device context carries from call to call: its selected objects, colours,
// origin, clip and current position. Tests change that state, often draw through it, and then read
// back handles, attributes or pixels to see what took effect. Memory DCs draw into a selected
// bitmap, while surface DCs write straight into a pixel array the fixture owns. A bitmap or pen
// held by a DC cannot be deleted until it is selected out or the DC is restored or deleted, which
// fixes the order of clean-up. The display DPI outlives a DC, so the test that changes it sets it
// back.
TEST(GdiSelection, SelectObjectHandsBackWhatWasSelectedOfEachKind)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 3, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);

    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    // The bitmap that came with the DC is kept so it can be selected again below; until then the
    // test's own bitmap stays selected and could not be deleted.
    HGDIOBJ firstBitmap = SelectObject(dc, bitmap);
    ASSERT_NE(firstBitmap, nullptr);
    BITMAP description{};
    GetObjectW(firstBitmap, sizeof description, &description);
    EXPECT_EQ(description.bmWidth, 1) << "a new memory DC holds a 1 x 1 monochrome bitmap";
    EXPECT_EQ(description.bmBitsPixel, 1);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);

    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, firstBitmap), bitmap);
    EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(&description)), nullptr) << "not a handle";
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (HGDIOBJ object : {pen, brush, font, bitmap})
        EXPECT_TRUE(DeleteObject(object));
    DeleteDC(dc);
}

// A bitmap belongs to at most one DC at a time. Selecting the old one back into the first DC ends
// that hold, so the same DeleteObject call that failed before now succeeds.
TEST(GdiSelection, ASelectedBitmapCannotBeDeletedNorSelectedIntoASecondDC)
{
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(first, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    SelectObject(first, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap)) << "a deleted handle names nothing";
    // Deleting a stock object reports success yet leaves it alive, as the type query on the next
    // line proves.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "stock objects pretend";
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
    DeleteDC(first);
    DeleteDC(second);
    EXPECT_FALSE(DeleteDC(first));
}

TEST(GdiSelection, CompatibleBitmapsFollowTheDCsBitmap)
{
    HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        HDC dc;
        int bitsPerPixel;
    } cases[] = {{nullptr, 32}, {dc, 1}};
    // Without a DC the bitmap gets the display's 32 bits. A new memory DC gives 1 bit, because its
    // depth is that of the 1 x 1 monochrome bitmap it holds.
    for (const Case& c : cases) {
        HBITMAP bitmap = CreateCompatibleBitmap(c.dc, 5, 3);
        BITMAP description{};
        ASSERT_EQ(GetObjectW(bitmap, sizeof description, &description), static_cast<int>(sizeof description));
        EXPECT_EQ(description.bmBitsPixel, c.bitsPerPixel);
        EXPECT_EQ(description.bmWidth, 5);
        EXPECT_EQ(description.bmHeight, 3);
        DeleteObject(bitmap);
    }
    HBITMAP colour = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, colour);
    HBITMAP fromColour = CreateCompatibleBitmap(dc, 2, 2);
    BITMAP description{};
    GetObjectW(fromColour, sizeof description, &description);
    EXPECT_EQ(description.bmBitsPixel, 32);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    DeleteObject(fromColour);
    SelectObject(dc, old);
    DeleteObject(colour);
    DeleteDC(dc);
}

TEST(GdiSelection, GetObjectDescribesPensBrushesAndFonts)
{
    HPEN pen = CreatePen(PS_SOLID, 4, kGreen);
    LOGPEN logPen{};
    EXPECT_EQ(GetObjectW(pen, sizeof logPen, &logPen), static_cast<int>(sizeof logPen));
    EXPECT_EQ(logPen.lopnWidth.x, 4);
    EXPECT_EQ(logPen.lopnColor, kGreen);
    HBRUSH brush = CreateSolidBrush(kYellow);
    LOGBRUSH logBrush{};
    GetObjectW(brush, sizeof logBrush, &logBrush);
    EXPECT_EQ(logBrush.lbColor, kYellow);
    HFONT font = CreateFontW(-20, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
    LOGFONTW logFont{};
    GetObjectW(font, sizeof logFont, &logFont);
    EXPECT_EQ(logFont.lfHeight, -20);
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    EXPECT_STREQ(logFont.lfFaceName, L"Tahoma");
    EXPECT_EQ(GetObjectW(pen, 2, &logPen), 0) << "too small a buffer";
    for (HGDIOBJ object : {pen, brush, font})
        DeleteObject(object);
}

// Saved states are numbered from 1. The text colour tells them apart: state 1 holds blue, state 2
// holds green, and yellow is set after both. So -1, the latest state, brings back green, and then
// restoring state 1 brings back blue.
TEST(GdiSaveDC, RestoreBringsBackObjectsColoursOriginAndClip)
{
    Surface s(8, 8, kWhite);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    SetTextColor(s.dc, kBlue);
    int first = SaveDC(s.dc);
    EXPECT_EQ(first, 1);
    HGDIOBJ before = SelectObject(s.dc, pen);
    SetTextColor(s.dc, kGreen);
    SetBkMode(s.dc, TRANSPARENT);
    SetViewportOrgEx(s.dc, 3, 3, nullptr);
    // With the origin at (3, 3) this clip leaves just device pixel (3, 3), so the later write to
    // (7, 7) succeeds only if origin and clip are both back.
    IntersectClipRect(s.dc, 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(s.dc), 2);
    SetTextColor(s.dc, kYellow);
    EXPECT_FALSE(DeleteObject(pen)) << "held by the DC";

    EXPECT_TRUE(RestoreDC(s.dc, -1));
    EXPECT_EQ(GetTextColor(s.dc), kGreen);
    EXPECT_TRUE(RestoreDC(s.dc, first));
    EXPECT_EQ(GetTextColor(s.dc), kBlue);
    EXPECT_EQ(GetBkMode(s.dc), OPAQUE);
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_PEN), before);
    POINT origin{};
    GetViewportOrgEx(s.dc, &origin);
    EXPECT_EQ(origin.x, 0);
    SetPixel(s.dc, 7, 7, kRed);
    EXPECT_EQ(s.At(7, 7), kRed) << "clip gone with the restore";
    EXPECT_FALSE(RestoreDC(s.dc, -1)) << "nothing left to restore";
    EXPECT_FALSE(RestoreDC(s.dc, 5));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiSaveDC, RestoreBringsBackTheBitmapFontBrushAndPosition)
{
    Surface s(4, 4, kWhite);
    HBITMAP other = CreateBitmap(4, 4, 1, 32, nullptr);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ fontBefore = GetCurrentObject(s.dc, OBJ_FONT);
    HGDIOBJ brushBefore = GetCurrentObject(s.dc, OBJ_BRUSH);
    MoveToEx(s.dc, 1, 2, nullptr);

    int saved = SaveDC(s.dc);
    ASSERT_NE(SelectObject(s.dc, other), nullptr);
    SelectObject(s.dc, font);
    SelectObject(s.dc, brush);
    MoveToEx(s.dc, 3, 3, nullptr);
    SetPixel(s.dc, 0, 0, kBlue); // into the other bitmap
    EXPECT_FALSE(DeleteObject(other)) << "selected";
    ASSERT_TRUE(RestoreDC(s.dc, saved));

    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_BITMAP), s.bitmap);
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_FONT), fontBefore);
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_BRUSH), brushBefore);
    POINT at{};
    GetCurrentPositionEx(s.dc, &at);
    EXPECT_EQ(at.x, 1);
    EXPECT_EQ(at.y, 2);
    EXPECT_EQ(s.At(0, 0), kWhite) << "the pixel went into the bitmap selected then";
    SetPixel(s.dc, 3, 3, kRed);
    EXPECT_EQ(s.At(3, 3), kRed) << "drawing reaches the restored bitmap";
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(other), static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(brush)})
        EXPECT_TRUE(DeleteObject(object)) << "nothing holds it after the restore";
}

TEST(GdiSaveDC, ADCDeletedWithObjectsSelectedAndStatesSavedLetsThemGo)
{
    HDC dc = CreateCompatibleDC(nullptr);
    int objectsBefore = platform::CountHandles(platform::HandleKind::GdiObject); // the stock objects are made with the first DC
    HBITMAP first = CreateBitmap(2, 2, 1, 32, nullptr);
    HBITMAP second = CreateBitmap(2, 2, 1, 32, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    // State 1 holds the first bitmap; state 2 and the live DC hold the second bitmap and the pen.
    // Deleting the DC has to release what saved states hold as well as the current selection, or
    // the DeleteObject calls at the end would fail.
    SelectObject(dc, first);
    SaveDC(dc);
    SelectObject(dc, second);
    SelectObject(dc, pen);
    SaveDC(dc);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(RestoreDC(dc, -1)) << "the handle names nothing now";

    HDC another = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(another, first);
    EXPECT_NE(old, nullptr) << "a bitmap held only by a deleted DC is free for another";
    SelectObject(another, old);
    DeleteDC(another);
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(first), static_cast<HGDIOBJ>(second), static_cast<HGDIOBJ>(pen)})
        EXPECT_TRUE(DeleteObject(object));
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::GdiObject), objectsBefore);
}

TEST(GdiSaveDC, ExcludedAndSelectedClipRegions)
{
    Surface s(6, 1, kWhite);
    // Cutting columns 2 and 3 out leaves two pieces, 0 to 1 and 4 to 5, hence COMPLEXREGION, while
    // the clip box still spans the full width of 6.
    ExcludeClipRect(s.dc, 2, 0, 4, 1);
    HBRUSH brush = CreateSolidBrush(kRed);
    RECT all{0, 0, 6, 1};
    FillRect(s.dc, &all, brush);
    EXPECT_EQ(s.Picture(kWhite, kRed), "##..##\n");
    RECT box{};
    EXPECT_EQ(GetClipBox(s.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 6);

    HRGN region = CreateRectRgn(1, 0, 3, 1);
    // Selecting a region replaces the earlier clip and does not intersect with it: column 2,
    // excluded before, is painted now.
    EXPECT_EQ(SelectClipRgn(s.dc, region), SIMPLEREGION);
    DeleteObject(region); // the DC keeps its own copy
    // Fill lifts the clip for its own drawing and restores it after, so the whole background is
    // white again and the selected region is still in force.
    s.Fill(kWhite);
    FillRect(s.dc, &all, brush);
    EXPECT_EQ(s.Picture(kWhite, kRed), ".##...\n");
    SelectClipRgn(s.dc, nullptr);
    FillRect(s.dc, &all, brush);
    EXPECT_EQ(s.Count(kRed), 6);
    DeleteObject(brush);
}

TEST(GdiSaveDC, AClipOfManyPiecesStaysExact)
{
    Surface s(81, 1, kWhite);
    // Each odd column from 1 to 79 is removed, which leaves 41 single-pixel pieces at 0, 2 and so
    // on up to 80. Merging neighbours into a larger rectangle would show as ink in an excluded
    // column.
    for (int x = 1; x < 81; x += 2)
        ExcludeClipRect(s.dc, x, 0, x + 1, 1);
    RECT box{};
    EXPECT_EQ(GetClipBox(s.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 81);
    HBRUSH brush = CreateSolidBrush(kRed);
    RECT all{0, 0, 81, 1};
    FillRect(s.dc, &all, brush);
    DeleteObject(brush);
    std::string alternating;
    for (int x = 0; x < 81; ++x)
        alternating += x % 2 == 0 ? '#' : '.';
    EXPECT_EQ(s.Picture(kWhite, kRed), alternating + "\n");
}

// ---- surface DCs

class SurfaceDCTest : public ::testing::Test {
protected:
    // The surface merely points at the vector's storage, so pixels must not be resized while a DC
    // uses it. A row is 8 pixels of 4 bytes, a stride of 32.
    SurfaceDCTest() : pixels(static_cast<size_t>(kWidth) * kHeight, 0x00FFFFFF)
    {
        surface.width = kWidth;
        surface.height = kHeight;
        surface.stride = kWidth * 4;
        surface.bits = reinterpret_cast<std::uint8_t*>(pixels.data());
    }
    // Reads the pixel array directly, so a DC's origin and clip do not affect the result; anything
    // but white counts as ink.
    std::string Picture() const
    {
        std::string text;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                text += platform::SurfacePixel(surface, x, y) == kWhite ? '.' : '#';
            text += '\n';
        }
        return text;
    }

    static constexpr int kWidth = 8;
    static constexpr int kHeight = 6;
    std::vector<std::uint32_t> pixels;
    platform::PixelSurface surface;
};

TEST_F(SurfaceDCTest, DrawingStartsAtTheWindowsOriginAndStaysInItsVisibleArea)
{
    // A window at (2, 1) whose lower-right corner is covered: visible are two rectangles.
    platform::RectRegion visible{{2, 1, 7, 3}, {2, 3, 5, 5}};
    // The visible rectangles are in surface coordinates with right and bottom exclusive, while
    // drawing calls use client coordinates that start at the origin passed here.
    HDC dc = platform::CreateSurfaceDC(&surface, POINT{2, 1}, visible);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), kWidth);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), kHeight);
    HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr) << "a window DC takes no bitmap";
    DeleteObject(bitmap);
    HBRUSH brush = CreateSolidBrush(kRed);
    RECT everything{-10, -10, 100, 100};
    FillRect(dc, &everything, brush);
    EXPECT_EQ(Picture(),
              "........\n"
              "..#####.\n"
              "..#####.\n"
              "..###...\n"
              "..###...\n"
              "........\n");
    EXPECT_EQ(platform::SurfacePixel(surface, 2, 1), kRed);
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed) << "client (0, 0) is surface (2, 1)";
    // Client (4, 3) is surface (6, 4), and in row 4 the visible part ends before column 5.
    EXPECT_EQ(GetPixel(dc, 4, 3), CLR_INVALID) << "covered";

    // The program's clip narrows the visible area further, in client coordinates.
    std::fill(pixels.begin(), pixels.end(), 0x00FFFFFF);
    // Client column 1 is surface column 3. Rows 0 to 9 map to 1 to 10, and the visible area cuts
    // them to 1 to 4.
    IntersectClipRect(dc, 1, 0, 2, 10);
    FillRect(dc, &everything, brush);
    EXPECT_EQ(Picture(),
              "........\n"
              "...#....\n"
              "...#....\n"
              "...#....\n"
              "...#....\n"
              "........\n");

    // Reused for another update area: new origin and visible part, the program's clip dropped.
    std::fill(pixels.begin(), pixels.end(), 0x00FFFFFF);
    platform::SetSurfaceDCVisible(dc, POINT{0, 0}, {{0, 5, 8, 6}});
    FillRect(dc, &everything, brush);
    EXPECT_EQ(Picture(), "........\n........\n........\n........\n........\n########\n");
    EXPECT_EQ(platform::SurfacePixel(surface, 8, 0), CLR_INVALID);
    DeleteObject(brush);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(SurfaceDCTest, MemoryDCsMadeFromAWindowDCCopyToIt)
{
    HDC window = platform::CreateSurfaceDC(&surface, POINT{1, 1}, {{0, 0, kWidth, kHeight}});
    HDC memory = CreateCompatibleDC(window);
    // Made from the window DC, not the memory DC, whose monochrome bitmap would give a 1-bit copy
    // unable to hold both blue and red.
    HBITMAP bitmap = CreateCompatibleBitmap(window, 3, 2);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, 3, 2};
    HBRUSH brush = CreateSolidBrush(kBlue);
    FillRect(memory, &all, brush);
    // The window's origin is (1, 1), so the 3 x 2 block fills columns 1 to 3 of rows 1 and 2, and
    // (4, 2) lies just outside it.
    BitBlt(window, 0, 0, 3, 2, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(platform::SurfacePixel(surface, 1, 1), kBlue);
    EXPECT_EQ(platform::SurfacePixel(surface, 3, 2), kBlue);
    EXPECT_EQ(platform::SurfacePixel(surface, 4, 2), kWhite);
    // And back: the window's pixels into the memory bitmap.
    SetPixel(window, 0, 0, kRed);
    BitBlt(memory, 0, 0, 1, 1, window, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(memory, 0, 0), kRed);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteObject(brush);
    DeleteDC(memory);
    DeleteDC(window);
}

TEST(GdiDisplay, LogicalPixelsFollowTheDisplayDpi)
{
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    // The DC was made before the change and must still report the new value, so the DPI cannot be
    // fixed at creation. Setting 96 again keeps later tests from seeing 192.
    platform::SetDisplayDpi(192);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 192);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
    platform::SetDisplayDpi(96);
    DeleteDC(dc);
}

TEST(GdiDisplay, SystemColoursAndTheirBrushes)
{
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), kBlack);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW | SYS_COLOR_INDEX_FLAG), kWhite);
    HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
    LOGBRUSH description{};
    GetObjectW(brush, sizeof description, &description);
    EXPECT_EQ(description.lbColor, GetSysColor(COLOR_BTNFACE));
    // Both calls return the same shared handle, so unlike a brush from CreateSolidBrush the test
    // does not delete it.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), brush) << "one brush per colour";
    Surface s(2, 2, kBlack);
    RECT all{0, 0, 2, 2};
    // The plus one keeps colour index 0 from looking like a null brush; FillRect takes it off
    // again to find the colour.
    FillRect(s.dc, &all, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1)));
    EXPECT_EQ(s.At(1, 1), kWhite) << "a colour index plus one stands for its brush";
}

} // namespace
