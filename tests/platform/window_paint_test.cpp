// Painting on the screen: clipping to parents and by z-order, the update area, erasing, exposure.
#include <gtest/gtest.h>

#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"
#include "tests/support/screen_png.h"

using namespace window_test;

namespace {

// Screen colours are compared exactly, and white doubles as the colour the "Painter" class brush
// erases with, so a white pixel means erased but not drawn on since.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Fills a rectangle in the DC's own coordinates; as with any FillRect the right and bottom edges
// are left out. It does no clipping itself: tests pass rectangles far larger than the window so
// that only the DC's clip can hold the colour back.
void FillClient(HDC dc, RECT r, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Fixture for windows of the class "Painter". Their procedure logs each message like the recorders
// do, but asks painter rather than the handler given to SetHandler. Without a painter, WM_PAINT
// goes to DefWindowProcW, which leaves the area erased white.
class WindowPaint : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        // Also empties the message log, which is static and would otherwise still hold the
        // previous test's messages.
        RegisterRecorders();
        WNDCLASSW wc{};
        // A window procedure is a plain function pointer, so this lambda can't capture anything;
        // that is why painter has to be static.
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            Log().push_back({w, m, wp, lp});
            if (m == WM_PAINT && painter) {
                PAINTSTRUCT ps;
                // BeginPaint erases if asked to, clips the DC to the update area and validates it.
                // Since this happens before painter is called, a painter that draws nothing still
                // ends the paint, and the window isn't asked again and again.
                HDC dc = BeginPaint(w, &ps);
                painter(w, dc, ps);
                EndPaint(w, &ps);
                return 0;
            }
            return DefWindowProcW(w, m, wp, lp);
        };
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"Painter";
        RegisterClassW(&wc);
    }
    void TearDown() override
    {
        // The painter usually holds references to locals of a test body that has already returned,
        // so it is dropped before the base class tears down and no later paint can call it.
        painter = nullptr;
        HeadlessDeviceTest::TearDown();
    }
    // A 200 x 200 window whose client area shows red, for a test to repaint parts of.
    HWND MakeRedWindow()
    {
        // The top edge at 26 puts the window just below the task bar. Client y is therefore screen
        // y minus 26, which is why the tests write 26 + y when they read pixels.
        HWND w = MakeTopLevel({0, 26, 200, 226}, WS_POPUP | WS_VISIBLE, L"Painter");
        // The window's first paint has to be over before the red goes on; if it were still
        // pending, its erasing would wipe the red out later.
        screen.RunUntilIdle();
        HDC dc = GetDC(w);
        FillClient(dc, {0, 0, 200, 200}, kRed);
        ReleaseDC(w, dc);
        return w;
    }
    // From now on a paint fills the whole client area with the colour and is recorded in paints.
    void PaintWith(COLORREF color)
    {
        // The fill ignores rcPaint on purpose: a pixel that keeps its old colour then proves that
        // the clip stopped it. The stored copies are good for rcPaint and fErase only, as their DC
        // is released by EndPaint.
        painter = [this, color](HWND, HDC dc, const PAINTSTRUCT& ps) {
            paints.push_back(ps);
            FillClient(dc, {0, 0, 200, 200}, color);
        };
    }
    static inline std::function<void(HWND, HDC, const PAINTSTRUCT&)> painter;
    std::vector<PAINTSTRUCT> paints;
};

TEST_F(WindowPaint, AChildNeverDrawsOutsideItsParent)
{
    // The child covers client (150,150) to (250,250), but the parent ends at 200. What can show is
    // screen (150,176) to (200,226), so its last pixel is (199,225).
    HWND parent = MakeTopLevel({0, 26, 200, 226}, WS_POPUP | WS_VISIBLE, L"Painter");
    HWND child = MakeChild(parent, {150, 150, 250, 250}, 1, WS_CHILD | WS_VISIBLE, L"Painter");
    // Captures child by reference and is set before the queue first runs, so even the first paint
    // uses it. The parent draws nothing here; its white comes from the erasing in BeginPaint.
    painter = [&](HWND w, HDC dc, const PAINTSTRUCT&) {
        if (w == child)
            FillClient(dc, {-500, -500, 500, 500}, kRed); // far more than the child
    };
    screen.RunUntilIdle();
    COLORREF desktop = screen.Pixel(300, 300);
    EXPECT_NE(desktop, kRed);
    EXPECT_EQ(screen.Pixel(150, 176), kRed) << "the child's top-left pixel";
    EXPECT_EQ(screen.Pixel(199, 225), kRed) << "the last pixel of the parent's client";
    EXPECT_EQ(screen.Pixel(149, 176), kWhite) << "left of the child: the parent";
    EXPECT_EQ(screen.Pixel(200, 200), desktop) << "right of the parent";
    EXPECT_EQ(screen.Pixel(170, 226), desktop) << "below the parent";

    // Drawing outside WM_PAINT shows at once, clipped the same way.
    HDC dc = GetDC(child);
    // The child's origin is screen (150,176), so this rectangle would reach from (-350,-324) to
    // (650,676), over the parent and the desktop, if nothing clipped it.
    FillClient(dc, {-500, -500, 500, 500}, kBlue);
    ReleaseDC(child, dc);
    EXPECT_EQ(screen.Pixel(160, 190), kBlue);
    EXPECT_EQ(screen.Pixel(149, 176), kWhite);
    EXPECT_EQ(screen.Pixel(220, 200), desktop);
}

TEST_F(WindowPaint, WindowsInFrontClipTheOnesBehind)
{
    HWND back = MakeTopLevel({0, 26, 300, 326}, WS_POPUP | WS_VISIBLE, L"Painter");
    HWND front = MakeTopLevel({100, 126, 200, 226}, WS_POPUP | WS_VISIBLE, L"Painter");
    // On the screen the first sibling covers (0,226) to (100,326) and the second (50,276) to
    // (150,326). They overlap in (50,276) to (100,326), which is where the z-order check looks.
    HWND sibling1 = MakeChild(back, {0, 200, 100, 300}, 1, WS_CHILD | WS_VISIBLE, L"Painter");
    HWND sibling2 = MakeChild(back, {50, 250, 150, 300}, 2, WS_CHILD | WS_VISIBLE, L"Painter");
    // With no painter set, this leaves all four windows white, so red or blue seen later can only
    // come from the direct drawing below.
    screen.RunUntilIdle();
    HDC dc = GetDC(back);
    FillClient(dc, {0, 0, 300, 300}, kRed);
    ReleaseDC(back, dc);
    EXPECT_EQ(screen.Pixel(50, 50), kRed);
    EXPECT_EQ(screen.Pixel(150, 150), kWhite) << "the window in front keeps its pixels";
    // Screen (10,260) is client (10,234), inside the first sibling. The parent has no
    // WS_CLIPCHILDREN style, and its drawing is expected to miss the child all the same.
    EXPECT_EQ(screen.Pixel(10, 260), kWhite) << "a parent never paints over its children";
    EXPECT_EQ(screen.Pixel(20, 10), screen.Pixel(400, 10)) << "nor over the task bar";

    dc = GetDC(sibling2);
    FillClient(dc, {0, 0, 100, 50}, kBlue);
    ReleaseDC(sibling2, dc);
    // Screen (60,286) lies in both siblings and stays white, while (120,286) lies in the second
    // one only and takes the blue.
    EXPECT_EQ(screen.Pixel(60, 26 + 260), kWhite) << "the child made first is in front of its sibling";
    EXPECT_EQ(screen.Pixel(120, 26 + 260), kBlue);
    (void)front;
    (void)sibling1;
}

TEST_F(WindowPaint, AWindowBehindManyPiecesStillPaintsAroundTheWindowInFront)
{
    // A settings page behind a pop-up picker: the page's controls cut what shows of it into more
    // pieces than an area to repaint keeps, and its paint must still miss the picker.
    HWND parent = MakeTopLevel({0, 26, 300, 326}, WS_POPUP | WS_VISIBLE, L"Painter");
    HWND front = MakeChild(parent, {100, 100, 200, 200}, 1, WS_CHILD | WS_VISIBLE, L"Painter");
    HWND page = MakeChild(parent, {0, 0, 300, 300}, 2, WS_CHILD | WS_VISIBLE, L"Painter");
    // Makes 42 controls of 20 x 10 pixels with gaps between them, numbered 10 to 51. The first
    // covers (5,5) to (25,15), so the check at client (10,10) falls inside it.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column)
            MakeChild(page, {column * 40 + 5, row * 50 + 5, column * 40 + 25, row * 50 + 15}, 10 + row * 7 + column,
                      WS_CHILD | WS_VISIBLE, L"Painter");
    // The controls match neither branch and stay white from the class brush, which tells them
    // apart from the red page.
    painter = [&](HWND w, HDC dc, const PAINTSTRUCT&) {
        if (w == front)
            FillClient(dc, {0, 0, 100, 100}, kBlue);
        if (w == page)
            FillClient(dc, {0, 0, 300, 300}, kRed);
    };
    screen.RunUntilIdle();
    // Only the page is invalidated, after everything has been painted once. If its red spilled
    // into the picker now, no later paint of the picker would be there to hide it.
    InvalidateRect(page, nullptr, TRUE);
    screen.RunUntilIdle();
    EXPECT_EQ(screen.Pixel(150, 26 + 150), kBlue) << "the window in front keeps its pixels";
    EXPECT_EQ(screen.Pixel(101, 26 + 101), kBlue);
    EXPECT_EQ(screen.Pixel(99, 26 + 150), kRed) << "the page paints right up to it";
    EXPECT_EQ(screen.Pixel(10, 26 + 10), kWhite) << "and not over its own controls";
}

TEST_F(WindowPaint, BeginPaintDrawsOnlyInTheUpdateAreaAndErasesWithTheClassBrush)
{
    HWND w = MakeRedWindow();
    PaintWith(kBlue);
    RECT a{10, 10, 20, 20};
    RECT b{50, 50, 60, 70};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    screen.RunUntilIdle();
    ASSERT_EQ(paints.size(), 1u);
    // rcPaint is the box around both areas, (10,10) to (60,70), while the clip keeps the two
    // apart: (30,30) is inside the box but in neither area, so it must stay red.
    EXPECT_EQ(paints[0].rcPaint.left, 10);
    EXPECT_EQ(paints[0].rcPaint.bottom, 70);
    EXPECT_FALSE(paints[0].fErase);
    EXPECT_EQ(screen.Pixel(15, 26 + 15), kBlue);
    EXPECT_EQ(screen.Pixel(55, 26 + 65), kBlue);
    EXPECT_EQ(screen.Pixel(30, 26 + 30), kRed) << "between the two areas nothing was painted";

    // Erasing: the class brush fills the update area before WM_PAINT.
    painter = [&](HWND, HDC, const PAINTSTRUCT& ps) { paints.push_back(ps); };
    // The painter now only records, so white at (15,15) can come from the erasing alone. The
    // second area isn't invalidated again and keeps its blue.
    InvalidateRect(w, &a, TRUE);
    screen.RunUntilIdle();
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_FALSE(paints[1].fErase) << "DefWindowProc erased it";
    EXPECT_EQ(screen.Pixel(15, 26 + 15), kWhite);
    EXPECT_EQ(screen.Pixel(55, 26 + 65), kBlue);
}

TEST_F(WindowPaint, InvalidateRgnRepaintsItsRegionOnly)
{
    HWND w = MakeRedWindow();
    PaintWith(kBlue);

    HRGN region = CreateRectRgn(10, 20, 30, 40); // client coordinates
    EXPECT_TRUE(InvalidateRgn(w, region, FALSE));
    DeleteObject(region); // the update area keeps what it took
    screen.RunUntilIdle();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].rcPaint.left, 10);
    EXPECT_EQ(paints[0].rcPaint.top, 20);
    EXPECT_EQ(paints[0].rcPaint.right, 30);
    EXPECT_EQ(paints[0].rcPaint.bottom, 40);
    // The region runs from (10,20) up to but not including (30,40): (10,20) and (29,39) are its
    // first and last pixels, and x = 30 is already outside.
    EXPECT_EQ(screen.Pixel(10, 26 + 20), kBlue);
    EXPECT_EQ(screen.Pixel(29, 26 + 39), kBlue);
    EXPECT_EQ(screen.Pixel(30, 26 + 39), kRed) << "right of the region nothing was painted";
    EXPECT_EQ(screen.Pixel(100, 26 + 100), kRed);

    EXPECT_FALSE(InvalidateRgn(w, reinterpret_cast<HRGN>(GetStockObject(WHITE_BRUSH)), FALSE)) << "not a region";
    EXPECT_FALSE(InvalidateRgn(w, region, FALSE)) << "a deleted region";
    screen.RunUntilIdle();
    // Still one paint: a call that fails must not leave anything behind in the update area.
    EXPECT_EQ(paints.size(), 1u);

    EXPECT_TRUE(InvalidateRgn(w, nullptr, FALSE)) << "no region: the whole client area";
    screen.RunUntilIdle();
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[1].rcPaint.right, 200);
    EXPECT_EQ(screen.Pixel(100, 26 + 100), kBlue);
}

TEST_F(WindowPaint, AnAreaToRepaintMergesPastItsLimitWhileClipsStayExact)
{
    HWND w = MakeRedWindow();
    HDC dc = GetDC(w);
    // A window DC's clip takes as many pieces as it needs.
    for (int i = 0; i < 40; ++i)
        ExcludeClipRect(dc, i * 4, 0, i * 4 + 2, 200);
    // Forty strips two pixels wide are cut out at 0, 4, 8 and so on. The last, i = 39, covers 156
    // and 157, so 158 is the first blue column after it.
    FillClient(dc, {0, 0, 200, 200}, kBlue);
    ReleaseDC(w, dc);
    EXPECT_EQ(screen.Pixel(0, 26 + 5), kRed);
    EXPECT_EQ(screen.Pixel(2, 26 + 5), kBlue);
    EXPECT_EQ(screen.Pixel(157, 26 + 5), kRed) << "the last excluded strip";
    EXPECT_EQ(screen.Pixel(158, 26 + 5), kBlue);

    // The update area, told about more separate pieces than it keeps, repaints their bounding box.
    PaintWith(kWhite);
    for (int i = 0; i < 40; ++i) {
        // The dots lie on a diagonal and don't touch, so no two of them join into one rectangle.
        // The last one covers pixel 156, which makes the right edge of the box 157.
        RECT dot{i * 4, i * 4, i * 4 + 1, i * 4 + 1};
        InvalidateRect(w, &dot, FALSE);
    }
    screen.RunUntilIdle();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].rcPaint.right, 157);
    EXPECT_EQ(screen.Pixel(1, 26 + 0), kWhite) << "between the dots, inside their bounding box";
    EXPECT_EQ(screen.Pixel(158, 26 + 5), kBlue) << "outside it";
}

TEST_F(WindowPaint, SuppressedErasingLeavesThePixelsAndSaysSo)
{
    HWND w = MakeTopLevel({0, 26, 100, 126}, WS_POPUP | WS_VISIBLE, L"Painter");
    screen.RunUntilIdle();
    HDC dc = GetDC(w);
    FillClient(dc, {0, 0, 100, 100}, kRed);
    ReleaseDC(w, dc);
    // WM_ERASEBKGND answered 0 by a procedure that does not erase: fErase tells WM_PAINT to do it.
    static WNDPROC previous = nullptr;
    // Static because the replacement procedure below can't capture; it must be set before that
    // procedure is installed, which calls through it for every message but one.
    previous = reinterpret_cast<WNDPROC>(GetWindowLongW(w, GWL_WNDPROC));
    // Replaces the procedure of this one window, not of the class. The plus sign turns the lambda
    // into a function pointer, which the cast needs.
    SetWindowLongW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                       if (m == WM_ERASEBKGND)
                           return 0;
                       return CallWindowProcW(previous, h, m, wp, lp);
                   }));
    std::vector<BOOL> erase;
    painter = [&](HWND, HDC, const PAINTSTRUCT& ps) { erase.push_back(ps.fErase); };
    InvalidateRect(w, nullptr, TRUE);
    screen.RunUntilIdle();
    ASSERT_EQ(erase.size(), 1u);
    EXPECT_TRUE(erase[0]);
    // Screen (50,76) is client (50,50). Nobody erased and the painter drew nothing, so the red
    // from before is still there.
    EXPECT_EQ(screen.Pixel(50, 76), kRed);
}

TEST_F(WindowPaint, MovingAndHidingRepaintWhatWasUncovered)
{
    HWND back = MakeTopLevel({0, 26, 480, 640}, WS_POPUP | WS_VISIBLE, L"Painter");
    HWND front = MakeTopLevel({100, 100, 200, 200}, WS_POPUP | WS_VISIBLE, L"Painter");
    // The rectangle is larger than either window, so each fills its whole client area with its own
    // colour and a pixel tells which window owns it.
    painter = [&](HWND w, HDC dc, const PAINTSTRUCT&) { FillClient(dc, {0, 0, 480, 640}, w == front ? kBlue : kRed); };
    screen.RunUntilIdle();
    EXPECT_EQ(screen.Pixel(150, 150), kBlue);
    // Cleared so that the count below covers only the paints caused by the move: the window behind
    // gets exactly one.
    Log().clear();
    MoveWindow(front, 300, 300, 100, 100, TRUE);
    screen.RunUntilIdle();
    EXPECT_EQ(screen.Pixel(150, 150), kRed) << "the uncovered part was repainted";
    EXPECT_EQ(screen.Pixel(350, 350), kBlue);
    EXPECT_EQ(Messages(back, {WM_PAINT}).size(), 1u);
    ShowWindow(front, SW_HIDE);
    screen.RunUntilIdle();
    EXPECT_EQ(screen.Pixel(350, 350), kRed);
    ShowWindow(front, SW_SHOW);
    screen.RunUntilIdle();
    EXPECT_EQ(screen.Pixel(350, 350), kBlue);
    DestroyWindow(front);
    screen.RunUntilIdle();
    EXPECT_EQ(screen.Pixel(350, 350), kRed);
}

TEST_F(WindowPaint, FramesAreDrawnAroundTheClientArea)
{
    // The border is one pixel wide and lies inside the window rectangle: (10,40) and (109,139) are
    // its outer corners, and the client area starts at (11,41).
    HWND w = MakeTopLevel({10, 40, 110, 140}, WS_POPUP | WS_VISIBLE | WS_BORDER, L"Painter");
    screen.RunUntilIdle();
    EXPECT_EQ(screen.Pixel(10, 40), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(screen.Pixel(109, 139), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(screen.Pixel(11, 41), kWhite);
    // Client drawing never reaches the frame.
    HDC dc = GetDC(w);
    FillClient(dc, {-5, -5, 200, 200}, kRed);
    ReleaseDC(w, dc);
    EXPECT_EQ(screen.Pixel(10, 40), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(screen.Pixel(11, 41), kRed);
}

TEST_F(WindowPaint, TheShellPaintsItsTaskBar)
{
    COLORREF bar = screen.Pixel(200, 5);
    EXPECT_NE(bar, screen.Pixel(200, 300)) << "the bar is not the desktop";
    for (int x : {0, 120, 479})
        EXPECT_EQ(screen.Pixel(x, 1), bar) << x;
    // Row 26 is the first one below the bar, where the tests put their windows.
    EXPECT_NE(screen.Pixel(200, 26), bar);
}

TEST_F(WindowPaint, TheDeviceScreenLooksAsBefore)
{
    // The shell's windows, a bordered program window and a child with a sunken edge, compared with
    // a picture of how they looked when the layer was made.
    HWND w = MakeTopLevel({0, 26, 480, 640}, WS_POPUP | WS_VISIBLE | WS_BORDER, L"Painter");
    // Created directly because MakeChild passes no extended style. The numbers here are position
    // and size, not right and bottom edges.
    HWND edged = CreateWindowExW(WS_EX_CLIENTEDGE, L"Painter", L"", WS_CHILD | WS_VISIBLE, 40, 40, 200, 120, w, nullptr,
                                 nullptr, nullptr);
    painter = [&](HWND h, HDC dc, const PAINTSTRUCT&) {
        if (h == edged)
            FillClient(dc, {10, 10, 60, 40}, RGB(0, 160, 80));
    };
    screen.RunUntilIdle();
    EXPECT_TRUE(test_support::ScreenMatchesReference(std::string(SCRIVELARK_TEST_DATA) +
                                                     "/platform/references/window_screen.png"));
}

} // namespace
