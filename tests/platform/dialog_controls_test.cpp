// A dialog of the system's own controls, driven as a person drives it: typing into edits (digits
// only where ES_NUMBER), tapping check boxes and radio buttons with the stylus, the arrow keys in a
// radio group, Tab, Enter and Escape.
#include <gtest/gtest.h>

#include "platform/message_box/message_box_script.h"
#include "platform/win32.h"
#include "tests/platform/dialog_test_controls.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_device.h"

using namespace dialog_test;

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
enum : int { kNumber = 1000, kText = 1001, kCheck = 1002, kRadio = 1010 };

Dialog SystemControlsDialog()
{
    Dialog d{};
    d.style = WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME;
    d.x = 5;
    d.y = 5;
    d.cx = 150;
    d.cy = 130;
    d.title = L"Controls";
    d.face = L"MS Shell Dlg";
    d.pointSize = 8;
    d.items = {
        {kChild | SS_LEFT, 5, 7, 50, 10, -1, L"", 0x82, L"Width", {}},
        {kChild | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER, 60, 5, 40, 13, kNumber, L"", 0x81, L"", {}},
        {kChild | WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 60, 22, 80, 13, kText, L"", 0x81, L"", {}},
        {kChild | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 5, 40, 80, 12, kCheck, L"", 0x80, L"Close on X", {}},
        {kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 56, 60, 12, kRadio, L"", 0x80, L"Fine", {}},
        {kChild | BS_AUTORADIOBUTTON, 5, 70, 60, 12, kRadio + 1, L"", 0x80, L"Medium", {}},
        {kChild | BS_AUTORADIOBUTTON, 5, 84, 60, 12, kRadio + 2, L"", 0x80, L"Thick", {}},
        {kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 20, 108, 45, 16, IDOK, L"", 0x80, L"OK", {}},
        {kChild | WS_TABSTOP | BS_PUSHBUTTON, 80, 108, 45, 16, IDCANCEL, L"", 0x80, L"Cancel", {}},
    };
    return d;
}

// What the dialog held when it ended.
struct Outcome {
    std::wstring number;
    std::wstring text;
    UINT check = 0;
    int radio = -1;
};
Outcome g_outcome;

INT_PTR CALLBACK ControlsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        CheckRadioButton(dialog, kRadio, kRadio + 2, kRadio);
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
        (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        wchar_t text[64];
        GetDlgItemTextW(dialog, kNumber, text, 64);
        g_outcome.number = text;
        GetDlgItemTextW(dialog, kText, text, 64);
        g_outcome.text = text;
        g_outcome.check = IsDlgButtonChecked(dialog, kCheck);
        g_outcome.radio = -1;
        for (int i = 0; i < 3; ++i) {
            if (IsDlgButtonChecked(dialog, kRadio + i) == BST_CHECKED)
                g_outcome.radio = i;
        }
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

class DialogControlsTest : public test_support::HeadlessDeviceTest {
protected:
    INT_PTR Run()
    {
        g_outcome = {};
        TemplateBytes bytes = StandardTemplate(SystemControlsDialog());
        return DialogBoxIndirectParamW(nullptr, bytes.Get(), nullptr, ControlsProc, 0);
    }
    // A control of the dialog that the modal loop shows (valid inside script steps).
    static POINT At(int id) { return CentreOf(GetDlgItem(GetActiveWindow(), id)); }
};

TEST_F(DialogControlsTest, TypingTabbingAndEnter)
{
    StepScript script(screen);
    script.Then([] {
        // The first tab stop, the number edit, has the keyboard.
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kNumber);
        PostMessageW(GetActiveWindow(), WM_NULL, 0, 0);
    });
    script.Type(L"1a2"); // the letter is refused: digits only
    script.Key(VK_TAB);
    script.Type(L"notes");
    script.Key(VK_TAB);
    script.Key(VK_SPACE); // the check box
    script.Key(VK_TAB);   // into the radio group, on its first button
    script.Key(VK_DOWN);  // moves to Medium and chooses it
    script.Key(VK_RETURN);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(g_outcome.number, L"12");
    EXPECT_EQ(g_outcome.text, L"notes");
    EXPECT_EQ(g_outcome.check, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(g_outcome.radio, 1);
}

TEST_F(DialogControlsTest, StylusTapsAndEscape)
{
    StepScript script(screen);
    script.Then([] {
        POINT p = At(kCheck);
        platform::QueueStylus(platform::StylusAction::Down, p);
        platform::QueueStylus(platform::StylusAction::Up, p);
    });
    script.Then([] {
        POINT p = At(kRadio + 2);
        platform::QueueStylus(platform::StylusAction::Down, p);
        platform::QueueStylus(platform::StylusAction::Up, p);
    });
    script.Then([] {
        POINT p = At(kText);
        platform::QueueStylus(platform::StylusAction::Down, p);
        platform::QueueStylus(platform::StylusAction::Up, p);
    });
    script.Type(L"tapped");
    script.Key(VK_ESCAPE);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(g_outcome.check, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(g_outcome.radio, 2);
    EXPECT_EQ(g_outcome.text, L"tapped");
}

TEST_F(DialogControlsTest, TappingOkAndTheDefaultButtonMoves)
{
    StepScript script(screen);
    script.Then([] {
        HWND dialog = GetActiveWindow();
        EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
        SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0);
        // The old default button is a plain one now and Cancel is the default.
        EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
        EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        POINT p = At(IDOK);
        platform::QueueStylus(platform::StylusAction::Down, p);
        platform::QueueStylus(platform::StylusAction::Up, p);
    });
    EXPECT_EQ(Run(), IDOK);
}

} // namespace
