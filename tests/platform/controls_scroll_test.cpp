// Scroll bars as a person uses them: taps on the arrows and the track, dragging the thumb, holding
// an arrow; the program's side (ranges, positions, showing and hiding); and moving a window's
// contents with ScrollWindowEx.
#include <gtest/gtest.h>

#include "tests/platform/controls_test_support.h"

using namespace controls_test;

namespace {

class ScrollBars : public ControlsTest {
protected:
    // The base class makes the parent window that the page needs, so it runs first. The log is
    // cleared last, which leaves each test with only the messages it caused itself.
    void SetUp() override
    {
        ControlsTest::SetUp();
        page = window_test::MakeChild(parent, {20, 20, 220, 420}, 5, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
        screen.RunUntilIdle();
        bar = GetSystemMetrics(SM_CXVSCROLL);
        GetWindowRect(page, &pageRect);
        ClearLog();
    }
    // The codes and positions of WM_VSCROLL that a window got, in order.
    std::vector<std::pair<int, int>> Scrolls(HWND window, LPARAM* control = nullptr)
    {
        std::vector<std::pair<int, int>> out;
        // Horizontal messages are collected too, because a horizontal scroll bar control reports
        // to its parent with WM_HSCROLL.
        for (const window_test::Seen& s : window_test::Only({WM_VSCROLL, WM_HSCROLL})) {
            if (s.window != window)
                continue;
            out.emplace_back(LOWORD(s.wParam), HIWORD(s.wParam));
            // Ends up with the sender of the last matching message, and stays untouched if none
            // came.
            if (control)
                *control = s.lParam;
        }
        return out;
    }
    // The x is the middle of the bar's width; y is a screen coordinate, like those in pageRect.
    POINT OnBar(int y) const { return {pageRect.right - bar / 2, y}; }

    HWND page = nullptr;
    int bar = 0;
    RECT pageRect{};
};

TEST_F(ScrollBars, TapsOnTheArrowsAndTheTrackScrollByLinesAndPages)
{
    // An arrow is as tall as the bar is wide, so half that width in from the end of the bar is the
    // arrow's middle.
    screen.Tap(OnBar(pageRect.bottom - bar / 2));
    screen.Tap(OnBar(pageRect.top + bar / 2));
    screen.Tap(OnBar(pageRect.bottom - bar * 2)); // the track below the thumb, which sits at the top
    EXPECT_EQ(Scrolls(page),
              (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0},
                                                {SB_ENDSCROLL, 0},
                                                {SB_LINEUP, 0},
                                                {SB_ENDSCROLL, 0},
                                                {SB_PAGEDOWN, 0},
                                                {SB_ENDSCROLL, 0}}));
    EXPECT_TRUE(window_test::Only({WM_LBUTTONDOWN, WM_LBUTTONUP}).empty()) << "the bar is not the client area";

    // The range is still the default 0 to 100 and has no page, so 100 is the very end.
    SetScrollPos(page, SB_VERT, 100, TRUE);
    ClearLog();
    screen.Tap(OnBar(pageRect.top + bar * 2)); // now the thumb is at the bottom: the track above it
    EXPECT_EQ(Scrolls(page), (std::vector<std::pair<int, int>>{{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBars, DraggingTheThumbTracksAndLandsWhereItWasLetGo)
{
    // Range 0 to 100 without a page: the thumb is a square at the top of the track.
    int trackTop = pageRect.top + bar;
    // The distance the thumb can travel: the page's height less two arrows and the thumb itself.
    // If the bar were 20 wide, the 400 high page would leave 400 - 60 = 340, and a drag by 170
    // would land on 50.
    int room = (pageRect.bottom - bar) - trackTop - bar;
    POINT grab = OnBar(trackTop + bar / 2);
    std::vector<int> trackPositions;
    window_test::SetHandler([&](HWND w, UINT m, WPARAM wParam, LPARAM, LRESULT*) {
        if (w == page && m == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK) {
            // The drag position is asked for while the message is being handled, because nTrackPos
            // has a meaning only during the drag.
            SCROLLINFO info{sizeof(info), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
            GetScrollInfo(page, SB_VERT, &info);
            trackPositions.push_back(info.nTrackPos);
            EXPECT_EQ(info.nPos, 0) << "the position is the program's to set";
        }
        // False says that the handler supplies no result of its own; it only looks on.
        return false;
    });
    screen.Drag(grab, {grab.x, grab.y + room / 2}, 4);
    auto scrolls = Scrolls(page);
    // A drag ends with SB_THUMBPOSITION and SB_ENDSCROLL, so three messages mean that at least one
    // SB_THUMBTRACK came before them.
    ASSERT_GE(scrolls.size(), 3u);
    EXPECT_EQ(scrolls[scrolls.size() - 2], std::make_pair(SB_THUMBPOSITION, 50));
    EXPECT_EQ(scrolls.back(), std::make_pair(SB_ENDSCROLL, 0));
    // Covers everything before the closing pair. The handler stored one position for each
    // SB_THUMBTRACK, so the same index fits both lists.
    for (std::size_t i = 0; i + 2 < scrolls.size(); ++i) {
        EXPECT_EQ(scrolls[i].first, SB_THUMBTRACK);
        EXPECT_EQ(scrolls[i].second, trackPositions[i]) << "the message carries the thumb's position";
        if (i > 0) {
            EXPECT_GT(scrolls[i].second, scrolls[i - 1].second);
        }
    }
    // Nothing called SetScrollPos, so the position is still 0 and the thumb is back at the top.
    // That is why the next drag can start from the same point.
    EXPECT_EQ(GetScrollPos(page, SB_VERT), 0);

    // Dragged far past the end (and off the bar), the thumb stops at the largest position.
    ClearLog();
    screen.Drag(grab, {grab.x + 200, pageRect.bottom + 300}, 3);
    scrolls = Scrolls(page);
    ASSERT_GE(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[scrolls.size() - 2], std::make_pair(SB_THUMBPOSITION, 100));
}

TEST_F(ScrollBars, HoldingAnArrowRepeatsUntilTheStylusLifts)
{
    POINT arrow = OnBar(pageRect.bottom - bar / 2);
    screen.Press(arrow);
    // The press itself sends the first line. The repeat starts only at 400 milliseconds, so one
    // millisecond earlier there is still a single message. The following steps of 1, 100 and 100
    // bring one more each, which makes four.
    screen.AdvanceClock(399);
    EXPECT_EQ(Scrolls(page).size(), 1u);
    screen.AdvanceClock(1);
    screen.AdvanceClock(100);
    screen.AdvanceClock(100);
    EXPECT_EQ(Scrolls(page).size(), 4u);
    // Off the arrow the repeat pauses.
    screen.MoveTo({arrow.x - 100, arrow.y});
    screen.AdvanceClock(300);
    EXPECT_EQ(Scrolls(page).size(), 4u);
    // The end of scrolling is reported even though the stylus lifts away from the arrow, and the
    // long wait afterwards shows that no repeat is left running.
    screen.Release({arrow.x - 100, arrow.y});
    screen.AdvanceClock(1000);
    auto scrolls = Scrolls(page);
    EXPECT_EQ(scrolls,
              (std::vector<std::pair<int, int>>{
                  {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBars, RangesPagesAndPositionsStayConsistent)
{
    // The call's input, followed by what must be read back. The end is max - page + 1, or max
    // without a page. In the third case the page of 50 is cut to 9 - 0 + 1 = 10, so the end is 9 -
    // 10 + 1 = 0 and the requested 3 becomes 0.
    struct Case {
        const char* why;
        SCROLLINFO set;
        int min, max;
        UINT page;
        int pos;
    } cases[] = {
        {"a position past the end stops at the end",
         {sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 0, 180, 0, 500, 0},
         0,
         180,
         0,
         180},
        {"with a page, the end is max - page + 1", {sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 95, 0}, 0, 99, 10, 90},
        {"a page larger than the range is cut to it", {sizeof(SCROLLINFO), SIF_ALL, 0, 9, 50, 3, 0}, 0, 9, 10, 0},
        {"a position before the start stops at min", {sizeof(SCROLLINFO), SIF_ALL, 10, 20, 0, -5, 0}, 10, 20, 0, 10},
    };
    // The cases run on one window and keep its state, so their order matters. The first sets no
    // page and expects 0, which holds only while no earlier case has set one.
    for (const Case& c : cases) {
        // SetScrollInfo answers the position after it was brought into range, unlike SetScrollPos
        // below.
        int returned = SetScrollInfo(page, SB_VERT, &c.set, TRUE);
        SCROLLINFO got{sizeof(got), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(page, SB_VERT, &got));
        EXPECT_EQ(got.nMin, c.min) << c.why;
        EXPECT_EQ(got.nMax, c.max) << c.why;
        EXPECT_EQ(got.nPage, c.page) << c.why;
        EXPECT_EQ(got.nPos, c.pos) << c.why;
        EXPECT_EQ(returned, c.pos) << c.why;
    }
    // The 10 is what the last case of the table left behind.
    EXPECT_EQ(SetScrollPos(page, SB_VERT, 12, TRUE), 10) << "SetScrollPos answers the old position";
    EXPECT_EQ(GetScrollPos(page, SB_VERT), 12);
}

TEST_F(ScrollBars, ARangeShowsTheBarAndAnEmptyOneHidesIt)
{
    HWND plain = window_test::MakeChild(parent, {240, 20, 440, 420}, 6);
    screen.RunUntilIdle();
    ClearLog();
    // The window was made without a bar. The style and the client area change at once, even though
    // no redraw is asked for.
    SetScrollRange(plain, SB_VERT, 0, 180, FALSE);
    EXPECT_TRUE(GetWindowLongW(plain, GWL_STYLE) & WS_VSCROLL);
    RECT client;
    GetClientRect(plain, &client);
    EXPECT_EQ(client.right, 200 - bar);
    auto sizes = window_test::Only({WM_SIZE});
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(LOWORD(sizes.back().lParam), 200 - bar) << "the window hears that its client area shrank";

    // A range whose two ends are equal leaves nothing to scroll, so the bar goes away again.
    SetScrollRange(plain, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLongW(plain, GWL_STYLE) & WS_VSCROLL);
    // SIF_DISABLENOSCROLL keeps an empty bar, disabled: taps on its track do nothing.
    SCROLLINFO keep{sizeof(keep), SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
    SetScrollInfo(page, SB_VERT, &keep, TRUE);
    EXPECT_TRUE(GetWindowLongW(page, GWL_STYLE) & WS_VSCROLL);
    ClearLog();
    screen.Tap(OnBar((pageRect.top + pageRect.bottom) / 2));
    EXPECT_TRUE(Scrolls(page).empty());
}

TEST_F(ScrollBars, AScrollBarControlTellsItsParentAndNamesItself)
{
    HWND control = Make(L"SCROLLBAR", L"", SBS_HORZ, {20, 440, 300, 470}, 77);
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, 9, 2, 0, 0};
    SetScrollInfo(control, SB_CTL, &info, TRUE);
    ClearLog();
    screen.Tap(At(control, 300 - 20 - 5, 15)); // the right arrow
    // A scroll bar control passes its own handle in lParam, which is how a parent tells several of
    // them apart.
    LPARAM from = 0;
    EXPECT_EQ(Scrolls(parent, &from), (std::vector<std::pair<int, int>>{{SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(reinterpret_cast<HWND>(from), control);
    // SBM_SETPOS answers the old position, 0; the requested 20 is then cut to the end.
    EXPECT_EQ(SendMessageW(control, SBM_SETPOS, 20, TRUE), 0);
    EXPECT_EQ(SendMessageW(control, SBM_GETPOS, 0, 0), 8) << "kept within 0 .. 9 - 2 + 1";
    int lo = -1, hi = -1;
    GetScrollRange(control, SB_CTL, &lo, &hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 9));
}

class ScrollWindows : public ControlsTest {};

TEST_F(ScrollWindows, ScrollChildrenMovesTheControlsAndThePixels)
{
    HWND pane = window_test::MakeChild(parent, {0, 0, 480, 400}, 9);
    HWND button = CreateWindowExW(0, L"BUTTON", L"Pen", WS_CHILD | WS_VISIBLE, 20, 100, 120, 40, pane,
                                  reinterpret_cast<HMENU>(1), nullptr, nullptr);
    HWND edit = CreateWindowExW(0, L"EDIT", L"3", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 300, 120, 40, pane,
                                reinterpret_cast<HMENU>(2), nullptr, nullptr);
    // Painting is finished before the mark is drawn, or a late repaint of the pane could wipe it
    // out.
    screen.RunUntilIdle();
    // A mark the pane drew itself at (300, 200).
    HDC dc = GetDC(pane);
    RECT mark{300, 200, 310, 210};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &mark, red);
    DeleteObject(red);
    ReleaseDC(pane, dc);
    POINT origin{0, 0};
    ClientToScreen(pane, &origin);

    RECT uncovered{};
    // Moving a 400 high area up by 30 uncovers the strip from 370 to 400. That is a single
    // rectangle, hence SIMPLEREGION.
    int kind = ScrollWindowEx(pane, 0, -30, nullptr, nullptr, nullptr, &uncovered, SW_SCROLLCHILDREN);
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_EQ(uncovered.top, 370);
    EXPECT_EQ(uncovered.bottom, 400);
    // The point (305, 205) was inside the mark and is now at 175. It is read before any
    // repainting, so the colour can only come from moved pixels.
    EXPECT_EQ(screen.Pixel(origin.x + 305, origin.y + 175), RGB(255, 0, 0)) << "the mark moved up with the contents";
    RECT r;
    GetWindowRect(button, &r);
    EXPECT_EQ(r.top, origin.y + 70);
    GetWindowRect(edit, &r);
    EXPECT_EQ(r.top, origin.y + 270);
    screen.RunUntilIdle();
    // The button now covers 70 to 110 and covered 100 to 140 before, so a hit at 90 proves that
    // taps find it in its new place.
    POINT inButton{30, 90};
    ClientToScreen(pane, &inButton);
    EXPECT_EQ(WindowFromPoint(inButton), button);

    // ScrollWindow also leaves the uncovered strip to be painted again.
    screen.RunUntilIdle();
    // The earlier repainting is done by now, so the update area comes from this call alone. The
    // contents move down by 30, which uncovers the top and brings the button back to 100.
    ScrollWindow(pane, 0, 30, nullptr, nullptr);
    RECT pending{};
    GetUpdateRect(pane, &pending, FALSE);
    EXPECT_EQ(pending.top, 0);
    EXPECT_GE(pending.bottom, 30);
    GetWindowRect(button, &r);
    EXPECT_EQ(r.top, origin.y + 100);
}

} // namespace
