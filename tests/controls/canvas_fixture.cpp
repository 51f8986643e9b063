/*
 * Builds the windows the canvas tests draw in and measures the result from screen pixels. SetUp
 * makes the record and the host, and a test then calls CreateCanvas before it uses the canvas.
 * Stylus input and pixel reads both go through ToScreen, so they agree on where a client point
 * lies.
 */
#include "tests/controls/canvas_fixture.h"

namespace test_support {

namespace {
constexpr int kHostTop = 26; // below the task bar
}

void CanvasTest::SetUp()
{
    ::CreateDirectoryW(L"\\My Documents", nullptr);
    settings = new CSettings;
    g_pSettings = settings;
    host = new CWnd;
    ASSERT_TRUE(
        host->CreateEx(0, nullptr, L"CanvasHost", WS_POPUP | WS_VISIBLE, CRect(0, kHostTop, 480, 640), nullptr, 0));
    screen.RunUntilIdle();
}

// The windows go first, while the record they may read still exists; the global is cleared before
// the record is deleted.
void CanvasTest::TearDown()
{
    if (host != nullptr) {
        host->DestroyWindow(); // destroys the canvas too, which deletes itself
        delete host;
    }
    g_pSettings = nullptr;
    delete settings;
    HeadlessDeviceTest::TearDown();
}

void CanvasTest::CreateCanvas(int penStyle, int colorIndex)
{
    canvas = new WndDrawPad(nullptr);
    canvas->SetPenStyle(penStyle);
    canvas->SetColorIndex(colorIndex);
    CRect place(kCanvasLeft, kCanvasTop, kCanvasLeft + kCanvasWidth, kCanvasTop + kCanvasHeight);
    // A failure here leaves only this function, not the test that called it.
    ASSERT_TRUE(canvas->Create(nullptr, L"WndDrawPad", WS_CHILD | WS_VISIBLE | WS_BORDER, place, host, 0));
    screen.RunUntilIdle();
}

// Client (0, 0) is screen (21, 57): 20 + 1 across, 26 + 30 + 1 down.
POINT CanvasTest::ToScreen(int x, int y) const
{
    // One pixel of border on every side of the client area.
    return POINT{kCanvasLeft + 1 + x, kHostTop + kCanvasTop + 1 + y};
}

COLORREF CanvasTest::Shown(int x, int y) const
{
    POINT at = ToScreen(x, y);
    return screen.Pixel(at.x, at.y);
}

RECT CanvasTest::ShownBounds(COLORREF color) const
{
    RECT bounds{0, 0, 0, 0};
    bool any = false;
    // The border takes 2 pixels each way, so the scan covers 198 x 158.
    for (int y = 0; y < kCanvasHeight - 2; ++y) {
        for (int x = 0; x < kCanvasWidth - 2; ++x) {
            if (Shown(x, y) != color)
                continue;
            if (!any) {
                // The first match seeds the box; otherwise the zeros in left and top would win
                // every min. A lone pixel at (5, 7) gives {5, 7, 6, 8}.
                bounds = RECT{x, y, x + 1, y + 1};
                any = true;
            }
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    }
    return bounds;
}

int CanvasTest::ShownCount(COLORREF color) const
{
    int count = 0;
    for (int y = 0; y < kCanvasHeight - 2; ++y) {
        for (int x = 0; x < kCanvasWidth - 2; ++x)
            count += Shown(x, y) == color ? 1 : 0;
    }
    return count;
}

} // namespace test_support
