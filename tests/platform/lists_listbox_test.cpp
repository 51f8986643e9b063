// The list box: its messages, sorting and searching, the stylus and the keys, its notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/lists_fixture.h"

using namespace lists_test;

namespace {

// The id of the box under test. A second box in the same test takes kId + 1, so that Codes can
// tell their reports apart.
constexpr int kId = 2000;

class ListBox : public ListsTest {
protected:
    HWND Make(DWORD style, RECT rect = {20, 20, 220, 220}) { return MakeControl(WC_LISTBOXW, style, rect, kId); }
    static int Add(HWND box, const wchar_t* text)
    {
        return static_cast<int>(SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    static std::wstring Text(HWND box, int index)
    {
        // Zeroed, so an index that LB_GETTEXT refuses gives an empty string instead of leftover
        // characters.
        wchar_t buffer[128] = {};
        SendMessageW(box, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    static std::vector<std::wstring> Texts(HWND box)
    {
        std::vector<std::wstring> texts;
        int count = static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            texts.push_back(Text(box, i));
        return texts;
    }
    static int Selected(HWND box) { return static_cast<int>(SendMessageW(box, LB_GETCURSEL, 0, 0)); }
    // The screen point in the middle of a row that shows.
    POINT RowPoint(HWND box, int row)
    {
        // The rectangle comes back in client coordinates, so its middle still has to be converted
        // before the stylus can be sent there.
        RECT rect{};
        SendMessageW(box, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        return OnScreen(box, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
};

TEST_F(ListBox, SortedBoxPlacesItemsWithoutRegardToCaseAndKeepsEqualTextsInArrivalOrder)
{
    HWND box = Make(LBS_SORT);
    for (const wchar_t* text : {L"pear", L"Apple", L"banana", L"apple", L"Cherry"})
        Add(box, text);
    // "Apple" and "apple" compare equal, and the one added first stays first.
    EXPECT_EQ(Texts(box), (std::vector<std::wstring>{L"Apple", L"apple", L"banana", L"Cherry", L"pear"}));
    // An unsorted box keeps the order of arrival; LB_INSERTSTRING never sorts.
    HWND plain = MakeControl(WC_LISTBOXW, 0, {240, 20, 440, 220}, kId + 1);
    Add(plain, L"b");
    Add(plain, L"a");
    // Inserting at 1 turns b, a into b, z, a, and -1 appends at the end. Index 9 lies beyond the
    // four items then present and is refused.
    SendMessageW(plain, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(L"z"));
    SendMessageW(plain, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"end"));
    EXPECT_EQ(Texts(plain), (std::vector<std::wstring>{L"b", L"z", L"a", L"end"}));
    EXPECT_EQ(SendMessageW(plain, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(L"x")), LB_ERR);
}

TEST_F(ListBox, SearchesStartAfterTheGivenItemAndWrapAround)
{
    HWND box = Make(0);
    for (const wchar_t* text : {L"Work", L"home", L"WORKSHOP", L"work"})
        Add(box, text);
    struct Case {
        UINT message;
        int start;
        const wchar_t* text;
        int expected;
    };
    // The items are 0 Work, 1 home, 2 WORKSHOP, 3 work. An exact search for "work" from 0 passes
    // over "WORKSHOP", which only begins with it, and stops at 3. A search from 3 has nothing
    // after it and carries on at 0.
    const Case cases[] = {
        {LB_FINDSTRING, -1, L"wor", 0},         // a prefix, upper and lower case alike
        {LB_FINDSTRING, 0, L"wor", 2},          // the search begins after the start item
        {LB_FINDSTRING, 3, L"wor", 0},          // and wraps round to the top
        {LB_FINDSTRING, -1, L"garden", LB_ERR}, // nothing begins with it
        {LB_FINDSTRINGEXACT, -1, L"WORK", 0},   // whole text, case aside
        {LB_FINDSTRINGEXACT, 0, L"work", 3},    // the next exact match after item 0
        {LB_FINDSTRINGEXACT, -1, L"wor", LB_ERR},
        {LB_FINDSTRING, 17, L"home", 1}, // a start past the end searches from the top
    };
    for (const Case& c : cases) {
        // The start of -1 is widened to WPARAM and means that no item is skipped: the search
        // begins with item 0.
        EXPECT_EQ(SendMessageW(box, c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)),
                  c.expected)
            << c.text << " from " << c.start;
    }
}

TEST_F(ListBox, SelectionFollowsInsertionsAndDeletionsAndSelectStringKeepsItWhenNothingMatches)
{
    HWND box = Make(0);
    for (const wchar_t* text : {L"a", L"b", L"c", L"d"})
        Add(box, text);
    // Index 2 is "c". An insertion above it moves the selection to 3 and a deletion above it moves
    // it back to 2, so the selection stays with the item and not with the number.
    EXPECT_EQ(SendMessageW(box, LB_SETCURSEL, 2, 0), 2);
    SendMessageW(box, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"first"));
    EXPECT_EQ(Selected(box), 3); // still "c"
    // The result is the number of items left, four of the five.
    EXPECT_EQ(SendMessageW(box, LB_DELETESTRING, 0, 0), 4);
    EXPECT_EQ(Selected(box), 2);
    EXPECT_EQ(SendMessageW(box, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"zz")), LB_ERR);
    EXPECT_EQ(Selected(box), 2);
    EXPECT_EQ(SendMessageW(box, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"D")), 3);
    EXPECT_EQ(Selected(box), 3);
    SendMessageW(box, LB_DELETESTRING, 3, 0);
    EXPECT_EQ(Selected(box), LB_ERR); // the selected item went
    EXPECT_EQ(SendMessageW(box, LB_SETCURSEL, 7, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(box, LB_SETCURSEL, 1, 0), 1);
    // Here LB_ERR is not a failure: -1 clears the selection, and the result says that nothing is
    // selected.
    EXPECT_EQ(SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(Selected(box), LB_ERR);
    // Setting the selection by message tells the parent nothing.
    EXPECT_TRUE(Codes(WM_COMMAND, kId).empty());
}

TEST_F(ListBox, ItemDataAndTextsAreKeptPerItemAndOutOfRangeIsAnError)
{
    HWND box = Make(LBS_SORT);
    Add(box, L"beta");
    Add(box, L"alpha");
    SendMessageW(box, LB_SETITEMDATA, 1, 0xBEEF); // "beta" after sorting
    Add(box, L"aardvark");                        // moves "beta" to index 2; its data goes with it
    EXPECT_EQ(SendMessageW(box, LB_GETITEMDATA, 2, 0), 0xBEEF);
    EXPECT_EQ(SendMessageW(box, LB_GETITEMDATA, 0, 0), 0);
    EXPECT_EQ(SendMessageW(box, LB_GETTEXTLEN, 0, 0), 8);
    EXPECT_EQ(Text(box, 2), L"beta");
    // With three items, 3 is the first index out of range, which catches a bound that is off by
    // one.
    for (UINT message : {LB_GETITEMDATA, LB_GETTEXTLEN, LB_DELETESTRING, LB_SETITEMDATA})
        EXPECT_EQ(SendMessageW(box, message, 3, 0), LB_ERR) << message;
    SendMessageW(box, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(box, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Selected(box), LB_ERR);
}

TEST_F(ListBox, TapSelectsARowAndTellsTheParentOnceWhenTheSelectionChanged)
{
    HWND box = Make(LBS_NOTIFY | WS_BORDER);
    for (const wchar_t* text : {L"one", L"two", L"three", L"four"})
        Add(box, text);
    // The focus moves on the press, before the selection is reported, so LBN_SETFOCUS comes first.
    screen.Tap(RowPoint(box, 2));
    EXPECT_EQ(Selected(box), 2);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(Codes(WM_COMMAND, kId), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
    heard.clear();
    // Without the pause the next tap on the same row would count as a double tap and send
    // LBN_DBLCLK.
    screen.AdvanceClock(1000);
    screen.Tap(RowPoint(box, 2)); // the same row again, later: nothing changed
    EXPECT_EQ(Codes(WM_COMMAND, kId), std::vector<int>{});
    // A second tap soon after on the same row is a double tap.
    screen.AdvanceClock(1000);
    screen.Tap(RowPoint(box, 1));
    // The first tap moves the selection from row 2 to row 1 and reports that; the second finds it
    // unchanged and reports only the double tap.
    screen.Tap(RowPoint(box, 1));
    EXPECT_EQ(Codes(WM_COMMAND, kId), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
    // Below the last row a tap changes nothing.
    heard.clear();
    screen.AdvanceClock(1000);
    RECT last{};
    SendMessageW(box, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&last));
    // Five pixels under the last row there is no item, so row 1 keeps the selection from the
    // double tap.
    screen.Tap(OnScreen(box, {10, last.bottom + 5}));
    EXPECT_EQ(Selected(box), 1);
    EXPECT_TRUE(Codes(WM_COMMAND, kId).empty());
}

TEST_F(ListBox, APressFollowsTheStylusOutAndBackAndEndsWhenTheCaptureIsLost)
{
    HWND box = Make(LBS_NOTIFY | WS_BORDER);
    for (const wchar_t* text : {L"one", L"two", L"three", L"four"})
        Add(box, text);
    // Taking the focus beforehand keeps LBN_SETFOCUS out of the codes compared below.
    SetFocus(box);
    heard.clear();
    screen.Press(RowPoint(box, 0));
    EXPECT_EQ(GetCapture(), box);
    // This point is outside the box, which still gets the move because it holds the capture. The
    // press goes on and picks up again when the stylus returns over row 2.
    screen.MoveTo({400, 400});
    screen.MoveTo(RowPoint(box, 2));
    screen.Release(RowPoint(box, 2));
    EXPECT_EQ(Selected(box), 2);
    EXPECT_EQ(GetCapture(), nullptr);
    // The stylus pressed row 0 and was lifted on row 2, yet one code is heard: the change is
    // reported on the lift, not for each row passed.
    EXPECT_EQ(Codes(WM_COMMAND, kId), (std::vector<int>{LBN_SELCHANGE}));

    heard.clear();
    screen.AdvanceClock(1000);
    screen.Press(RowPoint(box, 1));
    // Taking the capture away ends the box's press, and releasing it at once leaves the stylus
    // free. The later moves then go to the window beneath them, so the box gets them again and has
    // to ignore them because no press is under way.
    SetCapture(parent); // something else takes the stylus
    ReleaseCapture();
    screen.MoveTo(RowPoint(box, 3));
    screen.Release(RowPoint(box, 3));
    // Row 1 was selected by the press itself, and losing the capture does not undo that.
    EXPECT_EQ(Selected(box), 1) << "moves after the loss no longer select";
    EXPECT_TRUE(Codes(WM_COMMAND, kId).empty()) << "the press ended without a lift";
}

TEST_F(ListBox, WithoutNotifyTheParentHearsNothing)
{
    HWND box = Make(0);
    Add(box, L"one");
    Add(box, L"two");
    // The tap selects row 1 and the key moves up to 0, so the box works as usual and only its
    // reports are absent.
    screen.Tap(RowPoint(box, 1));
    screen.Key(VK_UP);
    EXPECT_EQ(Selected(box), 0);
    EXPECT_TRUE(Codes(WM_COMMAND, kId).empty());
}

TEST_F(ListBox, KeysMoveTheSelectionAndScrollItIntoView)
{
    HWND box = Make(LBS_NOTIFY | WS_BORDER);
    // Fifty rows are more than the box can show, so the keys have to scroll as well as select.
    for (int i = 0; i < 50; ++i)
        Add(box, (L"row " + std::to_wstring(i)).c_str());
    screen.Tap(RowPoint(box, 0));
    heard.clear();
    int height = static_cast<int>(SendMessageW(box, LB_GETITEMHEIGHT, 0, 0));
    RECT client{};
    GetClientRect(box, &client);
    // The number of whole rows that fit. The expected values are worked out from it, so the test
    // does not depend on the font's height.
    int page = client.bottom / height;
    struct Step {
        UINT key;
        int selected;
        int top;
    };
    // The steps build on one another. If 10 rows fit, End selects 49 with row 40 on top, and Up
    // selects 48 without scrolling because that row already shows. After Home, the first page down
    // selects 9 with the top still at 0, and the second selects 2 * 10 - 2 = 18 with 9 on top.
    const Step steps[] = {
        {VK_DOWN, 1, 0},
        {VK_END, 49, 50 - page},
        {VK_UP, 48, 50 - page},
        {VK_HOME, 0, 0},
        {VK_NEXT, page - 1, 0},            // a page down lands on the last row that shows
        {VK_NEXT, 2 * page - 2, page - 1}, // and then scrolls
    };
    for (const Step& step : steps) {
        screen.Key(step.key);
        EXPECT_EQ(Selected(box), step.selected) << step.key;
        EXPECT_EQ(SendMessageW(box, LB_GETTOPINDEX, 0, 0), step.top) << step.key;
    }
    // Each key in the table changes the selection, so each must give exactly one report.
    EXPECT_EQ(Codes(WM_COMMAND, kId).size(), std::size(steps));
    EXPECT_EQ(SendMessageW(box, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST_F(ListBox, TopIndexScrollsWithinRangeAndTheScreenShowsTheRowsFromThere)
{
    HWND box = Make(WS_BORDER);
    for (int i = 0; i < 30; ++i)
        Add(box, (L"item " + std::to_wstring(i)).c_str());
    int height = static_cast<int>(SendMessageW(box, LB_GETITEMHEIGHT, 0, 0));
    RECT client{};
    GetClientRect(box, &client);
    int page = client.bottom / height;
    EXPECT_EQ(SendMessageW(box, LB_SETTOPINDEX, 29, 0), LB_OKAY);
    // Item 29 exists, so the request succeeds, but the top stops where the last row reaches the
    // bottom edge: with 10 rows showing, at 20. Index 30 names no item and is refused outright.
    EXPECT_EQ(SendMessageW(box, LB_GETTOPINDEX, 0, 0), 30 - page); // the last page stays full
    EXPECT_EQ(SendMessageW(box, LB_SETTOPINDEX, 30, 0), LB_ERR);
    SendMessageW(box, LB_SETTOPINDEX, 10, 0);
    SendMessageW(box, LB_SETCURSEL, 12, 0);
    // The box has to be painted before its pixels are read from the screen.
    screen.RunUntilIdle();
    // Row 12 is the third row on the screen, drawn in the highlight colour.
    POINT inThird = OnScreen(box, {client.right - 4, 2 * height + height / 2});
    // The point is near the right edge, beyond the short item text, so the pixel shows the row's
    // background and not a letter.
    EXPECT_EQ(screen.Pixel(inThird.x, inThird.y), GetSysColor(COLOR_HIGHLIGHT));
    POINT inSecond = OnScreen(box, {client.right - 4, height + height / 2});
    EXPECT_EQ(screen.Pixel(inSecond.x, inSecond.y), GetSysColor(COLOR_WINDOW));
    // The list box keeps whole rows: its height was trimmed to them.
    EXPECT_EQ(client.bottom % height, 0);
}

TEST_F(ListBox, ScrollRequestsMoveTheTopRow)
{
    HWND box = Make(WS_BORDER | WS_VSCROLL);
    for (int i = 0; i < 40; ++i)
        Add(box, L"x");
    RECT client{};
    GetClientRect(box, &client);
    int page = client.bottom / static_cast<int>(SendMessageW(box, LB_GETITEMHEIGHT, 0, 0));
    struct Case {
        WPARAM request;
        int top;
    };
    // Each request starts from the top row the previous one left. If 10 rows fit, the tops are 1,
    // 11, 10, 20, 30, 30, 0, 0: scrolling stops at 40 - 10 = 30 and at 0. A thumb request carries
    // its position in the high word of wParam.
    const Case cases[] = {
        {SB_LINEDOWN, 1},
        {SB_PAGEDOWN, 1 + page},
        {SB_LINEUP, page},
        {MAKEWPARAM(SB_THUMBPOSITION, 20), 20},
        {SB_BOTTOM, 40 - page},
        {SB_LINEDOWN, 40 - page}, // already at the end
        {SB_TOP, 0},
        {SB_PAGEUP, 0},
    };
    for (const Case& c : cases) {
        SendMessageW(box, WM_VSCROLL, c.request, 0);
        // Only the low word is printed on a failure, because it names the request; the high word
        // may hold a thumb position.
        EXPECT_EQ(SendMessageW(box, LB_GETTOPINDEX, 0, 0), c.top) << LOWORD(c.request);
    }
}

} // namespace
