// Releasing a window DC presents only what was drawn through it, not the whole window.
#include <gtest/gtest.h>

#include "platform/screen/host_screen.h"
#include "platform/win32.h"
#include "tests/support/headless_device.h"

namespace {

using test_support::HeadlessDeviceTest;

class WindowDcPresentTest : public HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 100, 200, 150, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(window, nullptr);
        screen.RunUntilIdle();
        // Creating and first painting the window marks screen areas too; taking them here leaves
        // the first case an empty list.
        platform::TakeDirtyScreenRects();
    }
    void TearDown() override
    {
        DestroyWindow(window);
        HeadlessDeviceTest::TearDown();
    }

    static RECT Box(const std::vector<RECT>& rects)
    {
        // UnionRect ignores an empty rectangle, so this start value does not stretch the box to
        // the screen's origin, and an empty list gives an empty box.
        RECT box{0, 0, 0, 0};
        for (const RECT& r : rects)
            UnionRect(&box, &box, &r);
        return box;
    }

    HWND window = nullptr;
};

TEST_F(WindowDcPresentTest, OnlyTheDrawnPixelsAreMarkedForTheBackend)
{
    struct Case {
        const char* what;
        void (*draw)(HDC);
        // The drawing coordinates shifted by the window's corner at (40, 100): the fill from (10,
        // 20) to (13, 24) becomes (50, 120) to (53, 124).
        RECT expected; // screen coordinates
    } cases[] = {
        {"a filled rectangle",
         [](HDC dc) {
             RECT r{10, 20, 13, 24};
             FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
         },
         RECT{50, 120, 53, 124}},
        {"a pixel", [](HDC dc) { SetPixel(dc, 5, 6, RGB(1, 2, 3)); }, RECT{45, 106, 46, 107}},
        {"a line",
         [](HDC dc) {
             // LineTo leaves out its end point, so x runs from 0 to 9 and the box is ten pixels
             // wide and one high.
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 10, 0);
         },
         RECT{40, 100, 50, 101}},
        {"a copy", [](HDC dc) { BitBlt(dc, 100, 100, 8, 4, dc, 0, 0, SRCCOPY); }, RECT{140, 200, 148, 204}},
        {"nothing", [](HDC) {}, RECT{0, 0, 0, 0}},
        {"outside the window",
         [](HDC dc) {
             RECT r{300, 300, 310, 310};
             FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
         },
         RECT{0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        HDC dc = GetDC(window);
        c.draw(dc);
        // The rectangles are taken after the release, which hands them over; taking them also
        // empties the list for the next case.
        ReleaseDC(window, dc);
        RECT box = Box(platform::TakeDirtyScreenRects());
        EXPECT_TRUE(EqualRect(&box, &c.expected) || (IsRectEmpty(&box) && IsRectEmpty(&c.expected)))
            << c.what << ": " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    }
}

} // namespace
