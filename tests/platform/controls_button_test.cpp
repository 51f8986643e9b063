// Buttons as a person uses them: taps, taps that slide off, the space key, radio groups, and what
// the parent hears and draws.
#include <gtest/gtest.h>

#include "platform/system_controls/press_tracker.h"
#include "tests/platform/controls_test_support.h"

using namespace controls_test;

namespace {

// Drives BUTTON controls with stylus taps, keys and messages, then checks their check state,
// pushed state, capture, drawing and the WM_COMMAND notifications that reach the parent. The
// window tests create buttons with Make, act through Tap, screen or SendMessageW, and for clicks
// compare Commands(), a list of control id and notification code, with the expected pairs. A test
// that must look at the moment of a message, or answer it as the parent, installs a handler that
// returns false to let the message go on and true once it has answered. The last test drives
// PressTracker directly, without a window.
class Buttons : public ControlsTest {};

// One kind of button, the check it starts from and the check it must hold after one tap. The two
// differ only for the automatic check box, in both directions, and for the automatic radio button
// that starts unchecked.
struct TapCase {
    const char* name;
    DWORD kind;
    UINT checkBefore;
    UINT checkAfter; // what BM_GETCHECK says after one tap
};

// Only the automatic kinds change their own check; every kind but the group box reports the tap.
const TapCase kTapCases[] = {
    {"push", BS_PUSHBUTTON, BST_UNCHECKED, BST_UNCHECKED},
    {"default push", BS_DEFPUSHBUTTON, BST_UNCHECKED, BST_UNCHECKED},
    {"check box leaves its check to the program", BS_CHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
    {"automatic check box turns on", BS_AUTOCHECKBOX, BST_UNCHECKED, BST_CHECKED},
    {"automatic check box turns off", BS_AUTOCHECKBOX, BST_CHECKED, BST_UNCHECKED},
    {"radio button leaves its check to the program", BS_RADIOBUTTON, BST_UNCHECKED, BST_UNCHECKED},
    {"automatic radio button turns on", BS_AUTORADIOBUTTON, BST_UNCHECKED, BST_CHECKED},
    {"automatic radio button stays on", BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED},
    {"owner-drawn", BS_OWNERDRAW, BST_UNCHECKED, BST_UNCHECKED},
};

TEST_F(Buttons, ATapOnEachKindReportsBnClickedAfterTheCheckChanged)
{
    for (const TapCase& c : kTapCases) {
        SCOPED_TRACE(c.name);
        HWND button = Make(L"BUTTON", L"Tap me", c.kind | WS_TABSTOP, {20, 20, 220, 70}, 1001);
        SendMessageW(button, BM_SETCHECK, c.checkBefore, 0);
        // 99 is no BST_ value, so if BN_CLICKED never arrives the comparison below fails instead
        // of passing by chance on BST_UNCHECKED, which is 0.
        UINT checkWhenTold = 99;
        // The check is read from inside the notification, because afterwards nobody could tell
        // which came first. A parent that asks for the state while handling BN_CLICKED relies on
        // already seeing the new one.
        window_test::SetHandler([&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
            if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED)
                checkWhenTold = static_cast<UINT>(SendMessageW(reinterpret_cast<HWND>(l), BM_GETCHECK, 0, 0));
            return false;
        });
        ClearLog();
        Tap(button);
        EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{1001, BN_CLICKED}}));
        EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.checkAfter));
        EXPECT_EQ(checkWhenTold, c.checkAfter);
        EXPECT_EQ(GetFocus(), button) << "a tapped button takes the keyboard";
        // The handler holds a reference to checkWhenTold, which ends with this pass of the loop,
        // so it is removed before DestroyWindow can send the parent anything more.
        window_test::SetHandler(nullptr);
        DestroyWindow(button);
    }
}

TEST_F(Buttons, ASlideOffBeforeLiftingCancelsAndASlideBackClicks)
{
    HWND button = Make(L"BUTTON", L"OK", BS_PUSHBUTTON, {20, 20, 220, 70}, 1);
    screen.Press(At(button));
    EXPECT_TRUE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(GetCapture(), button);
    // The button covers 20 to 220 across and 20 to 70 down, so this point is well outside it. The
    // move still reaches the button because the press took the capture.
    screen.MoveTo({300, 300});
    EXPECT_FALSE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) << "shown raised while the stylus is off";
    screen.Release({300, 300});
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(GetCapture(), nullptr);

    screen.Press(At(button));
    screen.MoveTo({300, 300});
    // Coming back before the lift shows the button pressed again, and any spot on it will do: the
    // click counts although the stylus returns to a different point.
    screen.MoveTo(At(button, 5, 5));
    EXPECT_TRUE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    screen.Release(At(button, 5, 5));
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{1, BN_CLICKED}}));
}

TEST_F(Buttons, LosingTheCaptureEndsThePressWithoutAClick)
{
    HWND button = Make(L"BUTTON", L"OK", BS_PUSHBUTTON, {20, 20, 220, 70}, 1);
    screen.Press(At(button));
    ReleaseCapture();
    // The lift is over the button, so a button that judged by the place of the lift alone would
    // click here. The press must already have ended with the capture.
    screen.Release(At(button));
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(Buttons, AutomaticRadioButtonsClearTheOthersOfTheirGroupOnly)
{
    // Two groups: 10-12 and 20-21; a check box inside the first group is left alone.
    HWND a = Make(L"BUTTON", L"A", BS_AUTORADIOBUTTON | WS_GROUP, {10, 10, 200, 40}, 10);
    // A button without WS_GROUP belongs to the group opened by the last WS_GROUP created before
    // it, so the order of these Make calls decides the groups.
    HWND b = Make(L"BUTTON", L"B", BS_AUTORADIOBUTTON, {10, 50, 200, 80}, 11);
    HWND box = Make(L"BUTTON", L"box", BS_AUTOCHECKBOX, {10, 90, 200, 120}, 13);
    HWND c = Make(L"BUTTON", L"C", BS_AUTORADIOBUTTON, {10, 130, 200, 160}, 12);
    HWND d = Make(L"BUTTON", L"D", BS_AUTORADIOBUTTON | WS_GROUP, {10, 200, 200, 230}, 20);
    HWND e = Make(L"BUTTON", L"E", BS_AUTORADIOBUTTON, {10, 240, 200, 270}, 21);
    // Setting a check by message sends no BN_CLICKED and clears no neighbour. That is why the log
    // at the end can hold the two taps alone without being cleared first.
    SendMessageW(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(d, BM_SETCHECK, BST_CHECKED, 0);

    Tap(c);
    auto checked = [](HWND h) { return SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED; };
    EXPECT_FALSE(checked(a));
    EXPECT_FALSE(checked(b));
    EXPECT_TRUE(checked(c));
    EXPECT_TRUE(checked(box));
    EXPECT_TRUE(checked(d)) << "another group keeps its choice";
    Tap(e);
    EXPECT_FALSE(checked(d));
    EXPECT_TRUE(checked(c));
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{12, BN_CLICKED}, {21, BN_CLICKED}}));
}

TEST_F(Buttons, TheSpaceKeyPressesAndItsReleaseClicks)
{
    HWND box = Make(L"BUTTON", L"Close on minimise", BS_AUTOCHECKBOX | WS_TABSTOP, {20, 20, 300, 60}, 1163);
    // The focus is set directly because a tap would toggle the box and log a click of its own
    // before the key is tried.
    SetFocus(box);
    screen.KeyDown(VK_SPACE);
    EXPECT_TRUE(SendMessageW(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_TRUE(Commands().empty()) << "nothing happens until the key comes up";
    screen.KeyUp(VK_SPACE);
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{1163, BN_CLICKED}}));
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(Buttons, BmClickClicksAnEnabledButtonOnly)
{
    HWND button = Make(L"BUTTON", L"OK", BS_AUTOCHECKBOX, {20, 20, 220, 70}, 7);
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{7, BN_CLICKED}}));
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_CHECKED);
    ClearLog();
    EnableWindow(button, FALSE);
    // Both ways in are tried on the disabled button, the message and the stylus, and neither may
    // leave an entry in the log.
    SendMessageW(button, BM_CLICK, 0, 0);
    Tap(button);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Buttons, DialogCodesTellTheDialogManagerWhatEachKindIs)
{
    // The code is compared for equality, so a flag too many fails as well as a missing one. A
    // check box answers DLGC_BUTTON alone, and a group box does not count as a button at all.
    struct Case {
        DWORD kind;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        HWND button = Make(L"BUTTON", L"x", c.kind, {0, 0, 50, 20}, 1);
        EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), c.code) << "kind " << c.kind;
        DestroyWindow(button);
    }
    // The dialog manager moves the default from one push button to another with BM_SETSTYLE.
    HWND button = Make(L"BUTTON", L"x", BS_PUSHBUTTON | WS_TABSTOP, {0, 0, 50, 20}, 1);
    // Only the kind of button may change here. If the message replaced the whole style, WS_TABSTOP
    // would be lost and the button would drop out of the tab order.
    SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLongW(button, GWL_STYLE) & WS_TABSTOP) << "window styles stay";
}

TEST_F(Buttons, AnOwnerDrawnButtonIsDrawnByItsParentWithItsState)
{
    std::vector<DRAWITEMSTRUCT> draws;
    window_test::SetHandler([&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* result) {
        if (m != WM_DRAWITEM)
            return false;
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        // The structure belongs to the sender and is good only during the message, so a copy is
        // kept. Later checks may read its plain fields but must not draw with its hDC.
        draws.push_back(*item);
        // The parent paints the whole button; the pen and brush are the context's own.
        Rectangle(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
        *result = TRUE;
        return true;
    });
    HWND swatch = Make(L"BUTTON", L"", BS_OWNERDRAW | WS_TABSTOP, {40, 40, 100, 70}, 1153);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(draws.back().CtlID, 1153u);
    EXPECT_EQ(draws.back().hwndItem, swatch);
    // The item rectangle is in the button's own coordinates: 40 to 100 in the parent becomes 0 to
    // 60.
    EXPECT_EQ(draws.back().rcItem.right, 60);
    EXPECT_EQ(draws.back().itemState, 0u);
    // Column 40 is the button's left edge and row 66 is 26 rows below its top, so this pixel lies
    // on the left side of the rectangle the handler drew.
    EXPECT_EQ(screen.Pixel(40, 66), RGB(0, 0, 0)) << "the parent's frame is on the screen";

    screen.Press(At(swatch));
    EXPECT_EQ(draws.back().itemState, static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
    screen.Release(At(swatch));
    // The lift drops ODS_SELECTED, but the focus taken by the press stays.
    EXPECT_EQ(draws.back().itemState, static_cast<UINT>(ODS_FOCUS));
    EnableWindow(swatch, FALSE);
    // The repaint after disabling may still be waiting, so it has to run before the last draw is
    // read. The focus flag must be gone by then too.
    screen.RunUntilIdle();
    EXPECT_EQ(draws.back().itemState, static_cast<UINT>(ODS_DISABLED));
}

TEST_F(Buttons, AGroupBoxLetsTapsThroughToTheButtonsItFrames)
{
    // The group box comes first, as in a dialog template, so it lies above the buttons.
    Make(L"BUTTON", L"Canvas Color", BS_GROUPBOX, {10, 10, 300, 200}, 100);
    // The tapped spot lies inside both windows. The frame must not take the tap, so the log holds
    // 1149 and no entry for 100.
    HWND radio = Make(L"BUTTON", L"White", BS_AUTORADIOBUTTON | WS_GROUP, {30, 50, 200, 80}, 1149);
    Tap(radio);
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{1149, BN_CLICKED}}));
    EXPECT_EQ(SendMessageW(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(Buttons, ThePressTrackerReportsOnlyALiftOverThePressedItem)
{
    // The tracker is shared with grids and lists, which press one item of many.
    platform::PressTracker tracker;
    EXPECT_FALSE(tracker.Down(nullptr, -1)) << "a press on nothing is no press";
    // A lift with no press under way gives None, which a caller can tell from Cancelled, a press
    // that was given up.
    EXPECT_EQ(tracker.Up(3), platform::PressResult::None);
    ASSERT_TRUE(tracker.Down(nullptr, 3));
    EXPECT_TRUE(tracker.IsShownPressed());
    // Move returns whether the shown state changed: from 3 to 4 it does, from 4 to 5 it does not,
    // and from 5 back to 3 it does again.
    EXPECT_TRUE(tracker.Move(4));
    EXPECT_FALSE(tracker.IsShownPressed());
    EXPECT_FALSE(tracker.Move(5)) << "still off the item: nothing to redraw";
    EXPECT_TRUE(tracker.Move(3));
    // The last Move was back to 3, yet the lift is cancelled: Up judges by the item it is given
    // and not by the last one moved to.
    EXPECT_EQ(tracker.Up(4), platform::PressResult::Cancelled) << "lifted over another item";
    ASSERT_TRUE(tracker.Down(nullptr, 2));
    EXPECT_EQ(tracker.Up(2), platform::PressResult::Clicked);
    EXPECT_FALSE(tracker.IsPressed());
}

} // namespace
