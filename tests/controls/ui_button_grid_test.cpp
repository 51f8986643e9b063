// The bitmap button grid on the headless screen: geometry, painting from the strips, touches that
// post commands to the main window, collapsing and expanding, and the strip scaler.
#include <gtest/gtest.h>

#include <vector>

#include "controls/UI_ButtonGrid.h"
#include "libmfcx/cldib.h"
#include "tests/support/headless_device.h"

namespace {

using test_support::HeadlessDeviceTest;

// Records the commands that reach the main window.
class CommandRecorder : public CWnd {
public:
    // Parallel vectors: entry i of both belongs to the same command, the id here and the lParam in
    // `controls`.
    std::vector<UINT> commands;
    std::vector<LPARAM> controls;

protected:
    // A WM_COMMAND carries its id in the low word of wParam. Returning TRUE marks the command as
    // handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        controls.push_back(lParam);
        return TRUE;
    }
};

// Supplies an application object whose m_pMainWnd can point at the recorder, since the grid posts
// its commands to the main window and not to its parent as such.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(L"GridTest") {}
};

// Cell colours: the normal strip's cell k is kNormal[k], the pressed strip's kPressed[k].
COLORREF NormalColor(int k) { return RGB(10 + k * 20, 200, 30); }
// In both colour functions k can go up to 12, where 10 + 12 * 20 = 250 still fits a byte; 13 would
// wrap and could match another cell. The largest strip here, 2 x 6, reaches k = 11.
COLORREF PressedColor(int k) { return RGB(200, 10 + k * 20, 90); }

class ButtonGridTest : public HeadlessDeviceTest {
protected:
    // The host fills the screen below the task bar; its client area starts at (0, 26).
    static constexpr int kHostTop = 26;

    void SetUp() override
    {
        host = new CommandRecorder;
        ASSERT_TRUE(
            host->CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, kHostTop, 480, 640), nullptr, 0));
        app.m_pMainWnd = host;
    }

    void TearDown() override
    {
        // Cleared before the host goes, so the application never points at a deleted window.
        app.m_pMainWnd = nullptr;
        host->DestroyWindow();
        delete host;
        // The strips go after the host, whose destruction takes the grid's window with it, so no
        // window is left that could paint from them.
        normal.DeleteObject();
        pressed.DeleteObject();
        HeadlessDeviceTest::TearDown();
    }

    // Strips of rows x cols cells of the given size, each cell one colour.
    void MakeStrips(int rows, int cols, int cellW, int cellH)
    {
        CClientDC screenDc(host);
        using ColorOf = COLORREF (*)(int);
        // Both strips are filled by the same loop and number their cells row by row: in a strip of
        // 3 rows and 2 columns, row 2, column 1 is cell 2 * 2 + 1 = 5.
        for (auto [bitmap, color] : {std::pair<CBitmap*, ColorOf>{&normal, NormalColor},
                                     std::pair<CBitmap*, ColorOf>{&pressed, PressedColor}}) {
            bitmap->CreateCompatibleBitmap(&screenDc, cols * cellW, rows * cellH);
            CDC dc;
            dc.CreateCompatibleDC(&screenDc);
            CBitmap* previous = dc.SelectObject(bitmap);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    dc.FillSolidRect(c * cellW, r * cellH, cellW, cellH, color(r * cols + c));
            // GDI lets a bitmap be selected into one memory DC at a time, so it is taken out again
            // before the grid uses it.
            dc.SelectObject(previous);
        }
    }

    // Uses one gap for both directions and runs the message loop until idle, so the grid has been
    // painted when a test reads pixels.
    UI_ButtonGrid* CreateGrid(int rows, int cols, int gap, const CRect& place)
    {
        auto* grid = new UI_ButtonGrid;
        EXPECT_TRUE(grid->Create(&normal, &pressed, rows, cols, gap, gap, WS_CHILD | WS_VISIBLE, place, host, 1));
        screen.RunUntilIdle();
        return grid;
    }

    // Gives the rectangle in the host's client coordinates, the same ones Create takes, so
    // kHostTop does not appear in the expected values.
    CRect PlaceInHost(UI_ButtonGrid* grid) const
    {
        CRect r;
        grid->GetWindowRect(&r);
        host->ScreenToClient(&r);
        return r;
    }

    POINT OnScreen(UI_ButtonGrid* grid, int x, int y) const
    {
        POINT p{x, y};
        grid->ClientToScreen(&p);
        return p;
    }

    TestApp app;
    CommandRecorder* host = nullptr;
    CBitmap normal;
    CBitmap pressed;
};

TEST_F(ButtonGridTest, OneRowOfSixCellsWithGapsOfTwo)
{
    MakeStrips(1, 6, 64, 64);
    // The rectangle passed in is 10 wide and 200 high, but the grid takes 6 * 64 + 5 * 2 = 394 by
    // 64. There is no gap after the last column.
    UI_ButtonGrid* grid = CreateGrid(1, 6, 2, CRect(10, 100, 20, 300));

    // Created at the full size, keeping the creation rectangle's left and bottom edges.
    EXPECT_EQ(PlaceInHost(grid), CRect(10, 300 - 64, 10 + 394, 300));
    for (int col = 0; col < 6; ++col) {
        CRect cell;
        ASSERT_TRUE(grid->GetCellScreenRect(0, col, &cell));
        EXPECT_EQ(cell, CRect(col * 66, 0, col * 66 + 64, 64)) << "column " << col;
        // The strip holds its cells without gaps, so column 1 starts at 64 in the bitmap but at 66
        // in the window.
        ASSERT_TRUE(grid->GetCellBitmapRect(0, col, &cell));
        EXPECT_EQ(cell, CRect(col * 64, 0, col * 64 + 64, 64));
        // Painted from the normal strip; the gap shows the strip's top-left pixel.
        POINT inside = OnScreen(grid, col * 66 + 32, 32);
        EXPECT_EQ(screen.Pixel(inside.x, inside.y), NormalColor(col));
    }
    POINT gap = OnScreen(grid, 65, 10);
    EXPECT_EQ(screen.Pixel(gap.x, gap.y), NormalColor(0));

    int row = -1;
    int col = -1;
    // The first gap covers x = 64 and 65, which makes 66 the first pixel of column 1.
    EXPECT_FALSE(grid->HitTest(CPoint(65, 10), &row, &col, nullptr)) << "a gap is no cell";
    EXPECT_TRUE(grid->HitTest(CPoint(66, 10), &row, &col, nullptr));
    EXPECT_EQ(col, 1);
    EXPECT_FALSE(grid->HitTest(CPoint(394, 10), &row, &col, nullptr)) << "right edge is exclusive";

    CRect none(1, 2, 3, 4);
    EXPECT_FALSE(grid->GetCellScreenRect(0, 6, &none));
    EXPECT_FALSE(grid->GetCellBitmapRect(-1, 0, &none));
    EXPECT_EQ(none, CRect(1, 2, 3, 4)) << "refused rectangles are not written";
}

TEST_F(ButtonGridTest, SecondAndThirdRowsSitOneCellAndGapLower)
{
    MakeStrips(3, 2, 40, 30);
    UI_ButtonGrid* grid = CreateGrid(3, 2, 5, CRect(0, 0, 0, 400));
    for (int r = 0; r < 3; ++r) {
        // The middle of column 1 in each row: columns repeat every 40 + 5 pixels and rows every 30
        // + 5, and half a cell is 20 by 15.
        POINT p = OnScreen(grid, 45 + 20, r * 35 + 15);
        EXPECT_EQ(screen.Pixel(p.x, p.y), NormalColor(r * 2 + 1)) << "row " << r;
    }
    // 2 * 40 + 5 = 85 wide and 3 * 30 + 2 * 5 = 100 high.
    EXPECT_EQ(grid->GetFullSize(), CSize(85, 100));
}

TEST_F(ButtonGridTest, TouchDrawsThePressedCellAndPostsItsCommandWithoutControlWindow)
{
    MakeStrips(1, 6, 64, 64);
    // With a left edge of 86 the full width ends at 86 + 394 = 480, and 614 is the host's client
    // height (640 - 26), so the grid sits in the host's bottom right corner.
    UI_ButtonGrid* grid = CreateGrid(1, 6, 2, CRect(86, 0, 86, 614));
    grid->SetRowIds(0, 100, 101, 102, 103, 104, 105);
    grid->SetCellId(0, 5, 0); // a cell without an id posts 0

    POINT third = OnScreen(grid, 2 * 66 + 10, 10);
    screen.Press(third);
    EXPECT_EQ(screen.Pixel(third.x, third.y), PressedColor(2));
    int row = -1;
    int col = -1;
    EXPECT_TRUE(grid->GetPressedCell(&row, &col));
    EXPECT_EQ(col, 2);
    screen.Release(third);
    EXPECT_EQ(screen.Pixel(third.x, third.y), NormalColor(2));
    // Either out pointer may be null when just the answer is wanted.
    EXPECT_FALSE(grid->GetPressedCell(nullptr, nullptr));

    screen.Tap(OnScreen(grid, 5 * 66 + 10, 10));
    screen.Tap(OnScreen(grid, 65, 10)); // a gap: nothing
    // The 0 comes from column 5, whose id was cleared; the tap on the gap adds no third entry.
    EXPECT_EQ(host->commands, (std::vector<UINT>{102, 0}));
    EXPECT_EQ(host->controls, (std::vector<LPARAM>{0, 0}));
}

TEST_F(ButtonGridTest, LiftingOutsideLeavesTheCellPressedUntilTheNextButtonUp)
{
    MakeStrips(1, 6, 64, 64);
    UI_ButtonGrid* grid = CreateGrid(1, 6, 2, CRect(86, 0, 86, 614));
    POINT first = OnScreen(grid, 10, 10);
    screen.Press(first);
    // The grid covers screen rows 576 to 639, so y = 100 is over the host, well above it.
    screen.MoveTo({first.x, 100});
    screen.Release({first.x, 100}); // no capture: the grid never sees this
    EXPECT_EQ(screen.Pixel(first.x, first.y), PressedColor(0));
    EXPECT_TRUE(grid->GetPressedCell(nullptr, nullptr));
    // x = 200 lies in column 3 (198 to 261): the button-up that ends the press need not be over
    // the pressed cell, nor follow a press of its own.
    screen.Release(OnScreen(grid, 200, 10));
    EXPECT_EQ(screen.Pixel(first.x, first.y), NormalColor(0));
}

// The cell whose popup is open stays pressed through a repaint and is drawn normal when let go;
// a touch on another cell ends the pressed look of a touch whose button-up went elsewhere.
TEST_F(ButtonGridTest, AHeldCellStaysPressedUntilLetGoAndATouchEndsAStaleOne)
{
    MakeStrips(1, 6, 64, 64);
    UI_ButtonGrid* grid = CreateGrid(1, 6, 2, CRect(86, 0, 86, 614));
    POINT first = OnScreen(grid, 10, 10);
    POINT third = OnScreen(grid, 2 * 66 + 10, 10);

    grid->HoldCell(0, 2);
    grid->Invalidate();
    screen.RunUntilIdle();
    EXPECT_EQ(screen.Pixel(third.x, third.y), PressedColor(2));
    EXPECT_EQ(screen.Pixel(first.x, first.y), NormalColor(0));
    // Cell (-1, -1) stands for no cell and lets go of the held one.
    grid->HoldCell(-1, -1);
    EXPECT_EQ(screen.Pixel(third.x, third.y), NormalColor(2));
    EXPECT_FALSE(grid->GetHeldCell(nullptr, nullptr));

    screen.Press(first);
    screen.Release({first.x, 100}); // elsewhere: the grid never sees it
    EXPECT_EQ(screen.Pixel(first.x, first.y), PressedColor(0));
    screen.Press(third);
    EXPECT_EQ(screen.Pixel(first.x, first.y), NormalColor(0));
    EXPECT_EQ(screen.Pixel(third.x, third.y), PressedColor(2));
    screen.Release(third);
    EXPECT_EQ(screen.Pixel(third.x, third.y), NormalColor(2));
}

TEST_F(ButtonGridTest, CollapsesToTheFirstCellAtTheBottomRightAndExpandsWhenTouched)
{
    MakeStrips(1, 6, 64, 64);
    UI_ButtonGrid* grid = CreateGrid(1, 6, 2, CRect(86, 0, 86, 614));
    grid->CollapseToBottom();
    screen.RunUntilIdle();
    EXPECT_EQ(PlaceInHost(grid), CRect(480 - 64, 614 - 64, 480, 614));

    grid->Expand(); // keeps the top-left corner
    screen.RunUntilIdle();
    // From a left edge of 416 the full width runs to 810, past the host's right edge at 480;
    // Expand does not move the grid back into view.
    EXPECT_EQ(PlaceInHost(grid), CRect(480 - 64, 614 - 64, 480 - 64 + 394, 614));

    grid->CollapseInPlace();
    screen.RunUntilIdle();
    EXPECT_EQ(PlaceInHost(grid), CRect(480 - 64, 614 - 64, 480, 614));

    // Unlike Expand, the touch keeps the right edge at 480 and opens to the left, to 480 - 394 =
    // 86.
    screen.Tap(OnScreen(grid, 10, 10));
    EXPECT_EQ(PlaceInHost(grid), CRect(480 - 394, 614 - 64, 480, 614)) << "the touch opens the whole grid";
}

TEST_F(ButtonGridTest, RowIdsStopAtMinusOneOrAtTheLastColumn)
{
    MakeStrips(2, 6, 10, 10);
    UI_ButtonGrid* grid = CreateGrid(2, 6, 0, CRect(0, 0, 0, 100));
    // The -1 ends the list after two ids, so columns 2 to 5 keep their 0. The next call has no -1
    // and one id too many for six columns; the 7 is dropped.
    grid->SetRowIds(0, 10, 11, -1);
    grid->SetRowIds(1, 1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(grid->GetCellId(0, 0), 10);
    EXPECT_EQ(grid->GetCellId(0, 1), 11);
    EXPECT_EQ(grid->GetCellId(0, 2), 0);
    EXPECT_EQ(grid->GetCellId(1, 5), 6);
    // Outside the grid the answer is -1, which tells a wrong index from a cell without an id,
    // which gives 0.
    EXPECT_EQ(grid->GetCellId(2, 0), -1);
    EXPECT_EQ(grid->GetCellId(0, 6), -1);
    grid->SetCellId(0, 6, 99); // ignored
    grid->SetCellId(-1, 0, 99);
    EXPECT_EQ(grid->GetCellId(0, 5), 0);
}

TEST(ButtonGridScale, CellsAreCutAndShrunkOneByOne)
{
    CLDIB strip;
    ASSERT_TRUE(strip.Create(64, 320, 24));
    for (int y = 0; y < 320; ++y) {
        BYTE* row = strip.GetScanLine(y);
        for (int x = 0; x < 64; ++x) {
            // The division comes first and drops the remainder, so a whole cell shares one value:
            // y = 130 gives 2 * 40 = 80. Pixels are stored blue, green, red.
            row[x * 3 + 0] = static_cast<BYTE>(y / 64 * 40); // each cell its own blue
            row[x * 3 + 1] = 0;
            row[x * 3 + 2] = 200;
        }
    }
    CLDIB* scaled = UI_ButtonGrid::ScaleCellStrip(&strip, 64, 64, 48, 48);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->GetWidth(), 48);
    EXPECT_EQ(scaled->GetHeight(), 240);
    for (int cell = 0; cell < 5; ++cell) {
        BYTE* row = scaled->GetScanLine(cell * 48 + 24);
        EXPECT_EQ(row[24 * 3 + 0], cell * 40) << "cell " << cell;
        EXPECT_EQ(row[24 * 3 + 2], 200);
    }
    // The scaled strip is a new object that the caller deletes; the source strip is left for the
    // next call.
    delete scaled;

    // A new size larger than the cell cannot be shrunk: the cells stay zero-filled.
    CLDIB* larger = UI_ButtonGrid::ScaleCellStrip(&strip, 64, 64, 80, 80);
    // The result still has its full size, 5 * 80 = 400 lines. Red 0 instead of 200 in the middle
    // of the first cell shows that nothing was copied into it.
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->GetHeight(), 400);
    EXPECT_EQ(larger->GetScanLine(40)[40 * 3 + 2], 0);
    delete larger;
}

} // namespace
