// The combo box: its items, the selection field, and the drop-down list chosen from with the
// stylus and the keys inside its nested message loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/lists_fixture.h"

using namespace lists_test;

namespace {

// The parent takes the id back from the low word of wParam, so it has to fit in 16 bits for Codes
// to find this control.
constexpr int kId = 1165;

class ComboBox : public ListsTest {
protected:
    // The items go in one by one through CB_ADDSTRING, so CBS_SORT decides their final order. The
    // rectangle's height sizes the open list, not the field. The log is emptied at the end so that
    // a test starts with no codes heard.
    HWND Make(DWORD style, std::initializer_list<const wchar_t*> items, RECT rect = {40, 40, 240, 200})
    {
        HWND combo = MakeControl(WC_COMBOBOXW, style, rect, kId);
        for (const wchar_t* item : items)
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        heard.clear();
        return combo;
    }
    static int Selected(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }
    static std::wstring Text(HWND combo)
    {
        // Zeroed, so a combo box with no text gives an empty string; a text over 63 characters
        // would be cut.
        wchar_t buffer[64] = {};
        GetWindowTextW(combo, buffer, 64);
        return buffer;
    }
    // The middle of the combo box's field, on the screen.
    static POINT Field(HWND combo)
    {
        RECT rect{};
        GetWindowRect(combo, &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Where row `row` of the open drop-down list is on the screen: the list hangs below the field.
    static POINT DroppedRow(HWND combo, int row)
    {
        RECT field{};
        GetWindowRect(combo, &field);
        int height = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
        int top = static_cast<int>(SendMessageW(combo, CB_GETTOPINDEX, 0, 0));
        // The row is counted from the first one showing, so a scrolled list still gives the right
        // place, provided the row is in view. With the field's bottom at 90, rows 16 high and top
        // index 0, row 2 is tapped at y = 90 + 1 + 32 + 8 = 131.
        return {(field.left + field.right) / 2, field.bottom + 1 + (row - top) * height + height / 2};
    }
    // The press and lift are only queued. A step run from the wait handler therefore returns
    // first, and the open list's own loop then takes them as input.
    void Tap(POINT at)
    {
        platform::QueueStylus(platform::StylusAction::Down, at);
        platform::QueueStylus(platform::StylusAction::Up, at);
    }
    void Key(UINT key)
    {
        platform::QueueKey(key, true);
        platform::QueueKey(key, false);
    }
};

TEST_F(ComboBox, ChoosingARowOfTheDropDownWithTheStylus)
{
    HWND combo = Make(CBS_DROPDOWNLIST | WS_VSCROLL, {L"BMP", L"JPG", L"PNG"});
    bool droppedWhileOpen = false;
    // The step has to be in place before the field is tapped: the tap enters the list's nested
    // loop and comes back only when the list has closed.
    WhenWaiting({[&] {
        droppedWhileOpen = SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
        Tap(DroppedRow(combo, 2));
    }});
    screen.Tap(Field(combo));
    EXPECT_TRUE(droppedWhileOpen);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(Selected(combo), 2);
    EXPECT_EQ(Text(combo), L"PNG");
    EXPECT_EQ(GetFocus(), combo);
    // The focus arrives before the list drops. The choice is reported as accepted and the list
    // closed before CBN_SELCHANGE, so a parent handling that code finds the list already gone.
    EXPECT_EQ(Codes(WM_COMMAND, kId),
              (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    // Choosing the row that is already chosen changes nothing.
    heard.clear();
    // The first handler has used up its one step, so a new one is needed for the second opening.
    // CBN_SETFOCUS is missing this time because the combo box already has the focus.
    WhenWaiting({[&] { Tap(DroppedRow(combo, 2)); }});
    screen.Tap(Field(combo));
    EXPECT_EQ(Codes(WM_COMMAND, kId), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBox, TapOutsideOrEscapeCancelsAndEnterChoosesTheHighlightedRow)
{
    HWND combo = Make(CBS_DROPDOWNLIST, {L"None", L"90 Left", L"90 Right", L"Ask"});
    // The cases share this combo box and run in order. Both cancelling cases must leave row 1
    // selected, which is where the last one starts: two steps down from 1 gives 3.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    struct Case {
        const char* name;
        std::vector<UINT> keys; // keys while the list is open; none means a tap outside
        int selected;
        int ending;
    };
    const std::vector<Case> cases = {
        {"tap outside", {}, 1, CBN_SELENDCANCEL},
        {"escape after moving", {VK_DOWN, VK_ESCAPE}, 1, CBN_SELENDCANCEL},
        {"enter after moving", {VK_DOWN, VK_DOWN, VK_RETURN}, 3, CBN_SELENDOK},
    };
    for (const Case& c : cases) {
        heard.clear();
        std::vector<std::function<void()>> steps;
        // The point (400, 500) lies within the parent window but clear of both the field and its
        // list, so the tap can only dismiss the list.
        if (c.keys.empty())
            steps.push_back([&] { Tap({400, 500}); });
        else
            steps.push_back([&] {
                for (UINT key : c.keys)
                    Key(key);
            });
        WhenWaiting(steps);
        // Time passes between the cases so that this tap is not paired with an earlier one as a
        // double tap.
        screen.AdvanceClock(1000);
        screen.Tap(Field(combo));
        EXPECT_EQ(Selected(combo), c.selected) << c.name;
        std::vector<int> codes = Codes(WM_COMMAND, kId);
        ASSERT_GE(codes.size(), 3u) << c.name;
        // Counted from the end because only the first case also hears CBN_SETFOCUS. An accepted
        // choice ends with SELENDOK, CLOSEUP, SELCHANGE, so its ending is third from last; a
        // cancelled one ends with SELENDCANCEL, CLOSEUP, so it is second from last. The size check
        // above keeps the unsigned subtraction from wrapping.
        EXPECT_EQ(codes[codes.size() - (c.ending == CBN_SELENDOK ? 3 : 2)], c.ending) << c.name;
        EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE) << c.name;
    }
}

TEST_F(ComboBox, AKeyInTheClosedFieldMovesTheSelection)
{
    HWND combo = Make(CBS_DROPDOWNLIST, {L"a", L"b", L"c"});
    SetFocus(combo);
    heard.clear();
    // With nothing selected the first key goes to row 0 and the second to row 1, each with its own
    // CBN_SELCHANGE and without opening the list.
    screen.Key(VK_DOWN);
    screen.Key(VK_DOWN);
    EXPECT_EQ(Selected(combo), 1);
    EXPECT_EQ(Codes(WM_COMMAND, kId), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));
    // A dialog asks this before using the arrows to move between controls; without the flag the
    // keys would not reach the field.
    EXPECT_NE(SendMessageW(combo, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, 0);
}

TEST_F(ComboBox, SelectStringTakesTheFirstItemThatBeginsWithTheTextInAnyCase)
{
    HWND combo = Make(CBS_DROPDOWNLIST | CBS_SORT, {L"work", L"mailto:", L"Home", L"Workshop"});
    struct Case {
        const wchar_t* text;
        int result;
        const wchar_t* shown; // the field's text afterwards
    };
    // Each case starts from the selection the one before it left, which is why the failed search
    // for "garden" still shows "Workshop".
    const Case cases[] = {
        {L"wor", 2, L"work"}, // sorted: Home, mailto:, work, Workshop
        {L"WORKS", 3, L"Workshop"},
        {L"garden", CB_ERR, L"Workshop"}, // no item begins so: the selection stays
        {L"h", 0, L"Home"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(c.text)),
                  c.result)
            << c.text;
        EXPECT_EQ(Text(combo), c.shown) << c.text;
    }
    EXPECT_EQ(SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"MAILTO:")),
              1);
    // The search starts after item 2, so "work" at 2 itself is passed over and "Workshop" at 3 is
    // found.
    EXPECT_EQ(SendMessageW(combo, CB_FINDSTRING, 2, reinterpret_cast<LPARAM>(L"w")), 3);
    EXPECT_TRUE(Codes(WM_COMMAND, kId).empty()); // the program's own changes are not reported
}

TEST_F(ComboBox, ItemsDataAndTheSelectionAreTheListsOwn)
{
    HWND combo = Make(CBS_DROPDOWNLIST, {L"320x240", L"640x480"});
    SendMessageW(combo, CB_SETITEMDATA, 1, 640);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 1, 0), 640);
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 0, 0), 7);
    wchar_t text[16] = {};
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 7);
    EXPECT_STREQ(text, L"640x480");
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(text)), CB_ERR);
    EXPECT_EQ(Text(combo), L""); // nothing selected yet
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(Text(combo), L"640x480");
    // Deleting the selected item leaves no selection rather than passing it to a neighbour, and
    // the field's text goes with it.
    SendMessageW(combo, CB_DELETESTRING, 1, 0);
    EXPECT_EQ(Selected(combo), CB_ERR);
    EXPECT_EQ(Text(combo), L"");
    SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"160x120"));
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    // A drop-down list takes only texts that are its items.
    EXPECT_TRUE(SetWindowTextW(combo, L"320X240"));
    // The items are now "160x120" and "320x240"; the text matches the second one although its X is
    // a capital.
    EXPECT_EQ(Selected(combo), 1);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Selected(combo), CB_ERR);
    // Without an edit field there is nothing to limit or select in.
    EXPECT_EQ(SendMessageW(combo, CB_LIMITTEXT, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1)), CB_ERR);
}

TEST_F(ComboBox, TheWindowIsTheFieldAndTheGivenHeightIsTheOpenList)
{
    HWND combo = Make(CBS_DROPDOWNLIST | WS_VSCROLL, {}, {40, 40, 240, 240});
    RECT field{};
    GetWindowRect(combo, &field);
    // An index of -1 asks for the height of the field; an index from 0 up asks for that of a list
    // row.
    int fieldHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    EXPECT_EQ(field.bottom - field.top, fieldHeight);
    EXPECT_LT(fieldHeight, 40);
    RECT dropped{};
    SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 200);
    // Moving the window with a new height gives the open list that height.
    MoveWindow(combo, 10, 10, 100, 120, TRUE);
    GetWindowRect(combo, &field);
    EXPECT_EQ(field.bottom - field.top, fieldHeight);
    SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 120);
}

TEST_F(ComboBox, ShowDropDownOpensTheListFromTheProgramsLoopWithoutWaitingForTheChoice)
{
    HWND combo = Make(CBS_DROPDOWNLIST, {L"one", L"two"});
    // The message returns at once. Opening the list inside it would hold the sender in the nested
    // loop until a choice was made.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE); // not yet: it opens from the loop
    bool open = false;
    WhenWaiting({[&] {
        open = SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
        // The step has closed the list but queued no input, so a message is posted to wake the
        // nested loop and let it see that the list is closed.
        PostMessageW(parent, WM_NULL, 0, 0);
    }});
    screen.RunUntilIdle();
    EXPECT_TRUE(open);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    // Closing the list by message counts as a cancel, and no CBN_SETFOCUS comes because nothing
    // gave the combo box the focus.
    EXPECT_EQ(Codes(WM_COMMAND, kId), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBox, DestroyingTheComboWhileItsListIsOpenEndsTheLoop)
{
    HWND combo = Make(CBS_DROPDOWNLIST, {L"one", L"two"});
    WhenWaiting({[&] {
        // The wake-up message goes to the parent, since the combo box no longer exists to receive
        // one.
        DestroyWindow(combo);
        PostMessageW(parent, WM_NULL, 0, 0);
    }});
    // That this call returns at all is half of the test: a loop still waiting on the destroyed
    // list would hang here.
    screen.Tap(Field(combo));
    EXPECT_FALSE(IsWindow(combo));
}

} // namespace
