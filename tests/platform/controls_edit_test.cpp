// Edit fields as a person uses them: typing, refusing, selecting by stylus and keys, the clipboard,
// and what the parent hears, in the order it hears it.
#include <gtest/gtest.h>

#include "tests/platform/controls_test_support.h"

using namespace controls_test;

namespace {

// Drives EDIT controls by typing, keys, stylus and messages, and checks their text, selection,
// limits, scrolling and the order of the EN_ notifications. MakeEdit gives a field that has the
// focus and an empty log, Selection reads the selected range, and Codes narrows the parent's log
// to one control. Typed keys go to the field with the focus, so a test with two fields must tap
// the one it means to type into. The clipboard is shared by the fields, so text copied from one
// can show what another accepted or refused.
class Edits : public ControlsTest {
protected:
    // The tap gives the field the focus, and the log is cleared after it so that EN_SETFOCUS does
    // not turn up in what a test compares. Making a second field this way also moves the focus
    // away from the first and wipes the log of both.
    HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, int id = 1000, RECT rect = {20, 20, 300, 60})
    {
        HWND edit = Make(L"EDIT", L"", WS_BORDER | WS_TABSTOP | style, rect, id);
        Tap(edit);
        ClearLog();
        return edit;
    }
    // Reads the ends through the pointers, not from the return value, which packs them into two
    // 16-bit halves. The end is one past the last selected character: "hello world" selected whole
    // gives 0 and 11, and two equal numbers mean a bare caret.
    std::pair<int, int> Selection(HWND edit)
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }
    // Keeps the order in which the codes were sent and drops those of other controls, so another
    // field gaining or losing the focus does not disturb the comparison.
    std::vector<int> Codes(int id)
    {
        std::vector<int> codes;
        for (auto [from, code] : Commands()) {
            if (from == id)
                codes.push_back(code);
        }
        return codes;
    }
};

TEST_F(Edits, TypedTextGoesInAtTheCaretWithUpdateBeforeChangeForEachKey)
{
    HWND edit = MakeEdit();
    Type(L"ab");
    // The caret goes from 2 to 1, so X lands between the letters. Moving the caret notifies
    // nobody, which is why three typed characters give exactly six codes.
    screen.Key(VK_LEFT);
    Type(L"X");
    EXPECT_EQ(TextOf(edit), L"aXb");
    EXPECT_EQ(Codes(1000), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    // The caret stands after X. Backspace takes X and leaves "ab" with the caret at 1, then Delete
    // takes the b that follows it.
    screen.Key(VK_BACK);
    screen.Key(VK_DELETE);
    EXPECT_EQ(TextOf(edit), L"a");
    EXPECT_EQ(SendMessageW(edit, EM_GETMODIFY, 0, 0), TRUE);
}

TEST_F(Edits, EnChangeComesAfterTheNewTextIsOnTheScreen)
{
    HWND edit = MakeEdit();
    RECT r;
    GetWindowRect(edit, &r);
    // The parent colours the text red, so that the text tells itself apart from the caret.
    auto textShows = [&] {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                COLORREF c = screen.Pixel(x, y);
                // A white pixel also has a high red value, so the low green is what tells the text
                // from a white background. A black caret fails on red.
                if (GetRValue(c) > 200 && GetGValue(c) < 60)
                    return true;
            }
        }
        return false;
    };
    std::vector<std::pair<int, bool>> seen; // notification, whether the text showed then
    window_test::SetHandler([&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m == WM_CTLCOLOREDIT)
            SetTextColor(reinterpret_cast<HDC>(w), RGB(255, 0, 0));
        // The screen is read from inside each notification. Once typing is over both would see the
        // same picture, and a wrong order would go unnoticed.
        if (m == WM_COMMAND)
            seen.emplace_back(HIWORD(w), textShows());
        return false;
    });
    Type(L"W");
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{EN_UPDATE, false}, {EN_CHANGE, true}}));
}

TEST_F(Edits, ADigitsOnlyFieldRefusesLettersTypedOrPasted)
{
    HWND edit = MakeEdit(ES_NUMBER);
    Type(L"1a2-b3");
    EXPECT_EQ(TextOf(edit), L"123");
    EXPECT_EQ(Codes(1000).size(), 6u) << "three changes, two notifications each; refused keys say nothing";

    HWND letters = Make(L"EDIT", L"x9", ES_AUTOHSCROLL, {20, 100, 300, 140}, 1001);
    SendMessageW(letters, EM_SETSEL, 0, -1);
    SendMessageW(letters, WM_COPY, 0, 0);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), L"123") << "a paste with a letter in it is refused whole";
    // Positions 1 to 2 hold just the 9, which goes in at the caret after 123.
    SendMessageW(letters, EM_SETSEL, 1, 2);
    SendMessageW(letters, WM_COPY, 0, 0);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), L"1239");
}

TEST_F(Edits, TheLimitStopsTypingWithEnMaxTextButNotTheProgram)
{
    HWND edit = MakeEdit(ES_NUMBER);
    SendMessageW(edit, EM_LIMITTEXT, 2, 0);
    Type(L"123");
    EXPECT_EQ(TextOf(edit), L"12");
    // The third key finds the field full, so it gives EN_MAXTEXT alone, with no EN_UPDATE or
    // EN_CHANGE because nothing changed.
    EXPECT_EQ(Codes(1000), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
    // Typing over a selection replaces it within the limit.
    SendMessageW(edit, EM_SETSEL, 0, 1);
    // The field is at its limit of 2 with the 1 selected. The selected character must be taken off
    // the length before the limit is tested, or the 7 would be refused.
    Type(L"7");
    EXPECT_EQ(TextOf(edit), L"72");
    // The program's own text is not limited, and the field stays editable.
    SetWindowTextW(edit, L"12345");
    EXPECT_EQ(TextOf(edit), L"12345");
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 2);
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFE) << "0 lifts the limit to the most a line takes";
}

TEST_F(Edits, WithoutAutoHScrollALineTakesOnlyWhatFitsItsWidth)
{
    // Both fields are 100 wide and get the same letters, so ES_AUTOHSCROLL alone accounts for the
    // different results.
    HWND narrow = MakeEdit(0, 1000, {20, 20, 120, 60});
    HWND scrolling = MakeEdit(ES_AUTOHSCROLL, 1001, {20, 100, 120, 140});
    // Making the second field moved the focus there, so it has to be brought back before typing.
    Tap(narrow);
    Type(L"WWWWWWWWWWWWWWWW");
    int kept = GetWindowTextLengthW(narrow);
    // How many letters fit depends on the font, so the test asks only that some, but not all
    // sixteen, were taken.
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 16);
    EXPECT_EQ(Codes(1000).back(), EN_MAXTEXT);
    Tap(scrolling);
    Type(L"WWWWWWWWWWWWWWWW");
    EXPECT_EQ(GetWindowTextLengthW(scrolling), 16) << "a scrolling line takes it all";
    SetWindowTextW(narrow, L"WWWWWWWWWWWWWWWW");
    EXPECT_EQ(GetWindowTextLengthW(narrow), 16) << "the program's text is not cut";
}

TEST_F(Edits, ShiftWithArrowsHomeAndEndSelects)
{
    HWND edit = MakeEdit();
    Type(L"hello world");
    Chord(VK_SHIFT, VK_HOME);
    EXPECT_EQ(Selection(edit), std::make_pair(0, 11));
    screen.Key(VK_RIGHT);
    EXPECT_EQ(Selection(edit), std::make_pair(11, 11)) << "an arrow collapses the selection at its end";
    screen.Key(VK_HOME);
    screen.KeyDown(VK_SHIFT);
    for (int i = 0; i < 5; ++i)
        screen.Key(VK_RIGHT);
    screen.KeyUp(VK_SHIFT);
    EXPECT_EQ(Selection(edit), std::make_pair(0, 5));
    // The selection grows from its fixed end at 0, giving 0 to 11. Had the fixed end moved along
    // with the caret, it would start at 5.
    Chord(VK_SHIFT, VK_END);
    EXPECT_EQ(Selection(edit), std::make_pair(0, 11));
    Type(L"X");
    EXPECT_EQ(TextOf(edit), L"X");
}

TEST_F(Edits, DraggingTheStylusSelectsAndATapPlacesTheCaret)
{
    HWND edit = MakeEdit();
    Type(L"MMMMMMMMMM");
    RECT client;
    GetClientRect(edit, &client);
    // From the far left of the text to well past its end.
    screen.Drag(At(edit, 1, client.bottom / 2), At(edit, client.right - 2, client.bottom / 2));
    EXPECT_EQ(Selection(edit), std::make_pair(0, 10));
    // One pixel in from the left is still before the middle of the first M, so the caret goes to 0
    // and the dragged selection is dropped.
    Tap(edit, 1, client.bottom / 2);
    EXPECT_EQ(Selection(edit), std::make_pair(0, 0));
}

TEST_F(Edits, CutCopyAndPasteGoThroughTheProgramsClipboard)
{
    HWND from = MakeEdit(ES_AUTOHSCROLL, 1);
    Type(L"sketch");
    Chord(VK_SHIFT, VK_HOME);
    Chord(VK_CONTROL, 'C');
    EXPECT_EQ(TextOf(from), L"sketch") << "Ctrl+C types nothing";
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ(TextOf(from), L"");
    HWND to = MakeEdit(ES_AUTOHSCROLL, 2, {20, 100, 300, 140});
    Type(L"my ");
    Chord(VK_CONTROL, 'V');
    // The second paste shows that the first left the clipboard as it was and put the caret after
    // the inserted text.
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(TextOf(to), L"my sketchsketch");

    // A read-only field copies but neither cuts nor takes a paste.
    SendMessageW(to, EM_SETREADONLY, TRUE, 0);
    SendMessageW(to, EM_SETSEL, 0, 2);
    SendMessageW(to, WM_CUT, 0, 0);
    EXPECT_EQ(TextOf(to), L"my sketchsketch");
    SendMessageW(to, WM_COPY, 0, 0);
    // With the selection dropped, a paste that was wrongly accepted would show as an extra "my" in
    // the text.
    SendMessageW(to, EM_SETSEL, -1, 0);
    SendMessageW(to, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(to), L"my sketchsketch");
    // Ctrl+X emptied this field earlier, so what it holds now is exactly what the read-only field
    // copied.
    SendMessageW(from, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(from), L"my");
}

TEST_F(Edits, APasswordFieldKeepsItsTextButNeverGivesItAway)
{
    // A known text goes on the clipboard first. If the password field let its own text out, the
    // last paste would bring "pass" instead of "kept".
    HWND other = Make(L"EDIT", L"kept", ES_AUTOHSCROLL, {20, 100, 300, 140}, 2);
    SendMessageW(other, EM_SETSEL, 0, -1);
    SendMessageW(other, WM_COPY, 0, 0);
    HWND secret = MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD);
    Type(L"pass");
    EXPECT_EQ(TextOf(secret), L"pass");
    EXPECT_EQ(SendMessageW(secret, EM_GETPASSWORDCHAR, 0, 0), L'*');
    Chord(VK_SHIFT, VK_HOME);
    Chord(VK_CONTROL, 'C');
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ(TextOf(secret), L"pass");
    // The whole text of this field is still selected, so the paste replaces it, and only the same
    // word leaves it looking unchanged.
    SendMessageW(other, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(other), L"kept") << "the clipboard still holds what it held";
}

TEST_F(Edits, AReadOnlyFieldTakesNoTypingButTheProgramCanStillChangeIt)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL | ES_READONLY);
    Type(L"abc");
    screen.Key(VK_BACK);
    EXPECT_EQ(TextOf(edit), L"");
    EXPECT_TRUE(Commands().empty());
    // Read-only stops the person and not the program: this message changes the text, although the
    // keys before it did nothing and sent no notification.
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"set"));
    EXPECT_EQ(TextOf(edit), L"set");
    SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
    // The message changes the style bit itself, so code that reads GWL_STYLE sees the current
    // state.
    EXPECT_FALSE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
    Type(L"!");
    EXPECT_EQ(TextOf(edit), L"set!");
}

TEST_F(Edits, SelectionMessagesClampAndOrderTheirEnds)
{
    HWND edit = MakeEdit();
    SetWindowTextW(edit, L"abcdef");
    // The cases run in order on one field, and the last depends on the one before it: 99 is cut to
    // the length, 6, which leaves the caret there for -1 to keep.
    struct Case {
        int start, end;
        std::pair<int, int> selection;
    } cases[] = {
        {0, -1, {0, 6}}, // all
        {4, 2, {2, 4}},  // backwards: reported in order
        {3, 99, {3, 6}}, // past the end
        {-1, 0, {6, 6}}, // -1 drops the selection; the caret stays where it was
    };
    for (const Case& c : cases) {
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        EXPECT_EQ(Selection(edit), c.selection) << c.start << ", " << c.end;
    }
    SendMessageW(edit, EM_SETSEL, 1, 3);
    // With no pointers given, the answer is in the return value alone, the start in the low word
    // and the end in the high word.
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(1, 3));
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"XYZ"));
    EXPECT_EQ(TextOf(edit), L"aXYZdef");
    // Three characters replaced the two from 1 to 3, so the caret ends at 1 + 3 = 4 with nothing
    // selected.
    EXPECT_EQ(Selection(edit), std::make_pair(4, 4));
}

TEST_F(Edits, TheProgramsTextIsReportedBySingleLineFieldsOnly)
{
    HWND single = Make(L"EDIT", L"", ES_AUTOHSCROLL, {20, 20, 300, 60}, 1);
    HWND multi = Make(L"EDIT", L"", ES_MULTILINE, {20, 100, 300, 200}, 2);
    ClearLog();
    SetWindowTextW(single, L"one");
    SetWindowTextW(multi, L"two");
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{1, EN_UPDATE}, {1, EN_CHANGE}}));
    // Text set by the program does not count as an edit by the person, so the modified flag stays
    // clear even though the parent was notified.
    EXPECT_EQ(SendMessageW(single, EM_GETMODIFY, 0, 0), FALSE);
}

TEST_F(Edits, FocusComingAndGoingIsReported)
{
    HWND first = Make(L"EDIT", L"", ES_AUTOHSCROLL, {20, 20, 300, 60}, 1);
    HWND second = Make(L"EDIT", L"", ES_AUTOHSCROLL, {20, 100, 300, 140}, 2);
    Tap(first);
    Tap(second);
    // The field losing the focus reports before the one gaining it. Creating the fields reports
    // nothing, as neither takes the focus until it is tapped.
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{1, EN_SETFOCUS}, {1, EN_KILLFOCUS}, {2, EN_SETFOCUS}}));
}

TEST_F(Edits, MultiLineFieldsBreakAtLineEndsAndWrapWithoutAutoHScroll)
{
    HWND wrapping = Make(L"EDIT", L"", ES_MULTILINE, {20, 20, 200, 300}, 1);
    HWND unwrapped = Make(L"EDIT", L"", ES_MULTILINE | ES_AUTOHSCROLL, {220, 20, 400, 300}, 2);
    const wchar_t* text = L"first line\r\nthe second line is much too long to fit the field\r\n\r\nlast";
    SetWindowTextW(wrapping, text);
    SetWindowTextW(unwrapped, text);
    // Three line breaks make four lines, the empty one included. Both fields are 180 wide, so any
    // further lines in the other come from wrapping.
    EXPECT_EQ(SendMessageW(unwrapped, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_GT(SendMessageW(wrapping, EM_GETLINECOUNT, 0, 0), 4);
    // Wrapped lines start at words, and the text itself is untouched.
    int second = static_cast<int>(SendMessageW(wrapping, EM_LINEINDEX, 2, 0));
    EXPECT_NE(std::wstring(text)[static_cast<std::size_t>(second)], L' ');
    EXPECT_EQ(std::wstring(text)[static_cast<std::size_t>(second) - 1], L' ');
    EXPECT_EQ(TextOf(wrapping), text);
    EXPECT_EQ(SendMessageW(Make(L"EDIT", L"a", ES_AUTOHSCROLL, {0, 0, 50, 20}, 3), EM_GETLINECOUNT, 0, 0), 1);

    // Enter starts a line in a multi-line field and does nothing in a single-line one.
    Tap(unwrapped);
    SendMessageW(unwrapped, EM_SETSEL, 0, 0);
    screen.Key(VK_RETURN);
    EXPECT_EQ(SendMessageW(unwrapped, EM_GETLINECOUNT, 0, 0), 5);
    // Enter at position 0 left the caret just after the new break. The break is two characters,
    // "\r\n", and taking only one would leave the text different from the original.
    screen.Key(VK_BACK);
    EXPECT_EQ(TextOf(unwrapped), text) << "one backspace takes the whole line break";
}

TEST_F(Edits, ALongReadOnlyTextScrollsByLinesAndByItsScrollBar)
{
    // The credits of the About box: read-only, multi-line, with a vertical scroll bar.
    std::wstring credits;
    for (int i = 0; i < 20; ++i)
        credits += L"line " + std::to_wstring(i) + L"\r\n";
    HWND edit = Make(L"EDIT", L"", ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL | WS_BORDER, {20, 20, 300, 200}, 1175);
    SetWindowTextW(edit, credits.c_str());
    SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageW(edit, EM_LINESCROLL, 0, 3);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 3);
    SendMessageW(edit, EM_LINESCROLL, 0, -10);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    // A tap on the bar's lower arrow scrolls one line.
    RECT bar;
    GetWindowRect(edit, &bar);
    // The bar lies outside the client area, so the tap is aimed by the window's screen rectangle,
    // four pixels in from the corner to clear the border and land on the arrow.
    screen.Tap({bar.right - 4, bar.bottom - 4});
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    Type(L"typed");
    EXPECT_EQ(TextOf(edit), credits);
}

} // namespace
