// The dialog manager on the headless screen: creation from templates, dialog units and fonts, the
// focus rule of WM_INITDIALOG, modal loops (nested ones too) with the owner disabled, and the
// keyboard interface (Tab, groups and arrows, Enter, Escape), with stand-in controls.
#include <gtest/gtest.h>

#include <map>

#include "platform/message_box/message_box_script.h"
#include "platform/win32.h"
#include "tests/platform/dialog_test_controls.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_device.h"

using namespace dialog_test;

namespace {

// Builds dialog templates in memory and drives the dialogs made from them with queued input.
// FormDialog describes the form that the tests use or alter, StandardTemplate or ExtendedTemplate
// turns it into bytes, and FormProc answers for the running dialog and records what it sees
// through g_log, which SetUp points at the fixture's log. Modeless tests create a dialog, look at
// it and destroy it. Modal tests must queue their StepScript steps first, because
// DialogBoxIndirectParamW does not return until the dialog has ended; the steps run inside its
// loop and reach the dialog through GetActiveWindow.
constexpr DWORD kPush = 0x00;
constexpr DWORD kDefPush = 0x01;
constexpr DWORD kAutoCheck = 0x03;
constexpr DWORD kAutoRadio = 0x09;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// A dialog with an edit, a check box, three radio buttons, OK (default) and Cancel.
Dialog FormDialog()
{
    // WS_VISIBLE is left out of the style on purpose of no test: a modal call shows the dialog
    // anyway, which the tab order test confirms with IsWindowVisible. Positions and sizes are
    // dialog units, so pixels depend on the font.
    Dialog d{};
    d.style = WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME;
    d.x = 10;
    d.y = 10;
    d.cx = 150;
    d.cy = 120;
    d.title = L"Form";
    d.face = L"MS Shell Dlg";
    d.pointSize = 8;
    // The order here is the tab order, and WS_GROUP marks where a group starts. Radio buttons 111
    // and 112 carry neither WS_GROUP nor WS_TABSTOP, so they belong to the group opened by 110,
    // which OK's WS_GROUP closes. Moving an item or changing these flags alters the results
    // expected by the Tab and arrow key tests.
    d.items = {
        {kChild, 5, 5, 60, 10, -1, L"TestButton", 0, L"label", {}}, // no tab stop: skipped by Tab
        {kChild | WS_TABSTOP | WS_GROUP, 70, 5, 60, 12, 100, L"TestEdit", 0, L"", {}},
        {kChild | WS_TABSTOP | WS_GROUP | kAutoCheck, 5, 20, 60, 10, 101, L"TestButton", 0, L"Check", {}},
        {kChild | WS_TABSTOP | WS_GROUP | kAutoRadio, 5, 35, 60, 10, 110, L"TestButton", 0, L"One", {}},
        {kChild | kAutoRadio, 5, 47, 60, 10, 111, L"TestButton", 0, L"Two", {}},
        {kChild | kAutoRadio, 5, 59, 60, 10, 112, L"TestButton", 0, L"Three", {}},
        {kChild | WS_TABSTOP | WS_GROUP | kDefPush, 20, 100, 40, 14, IDOK, L"TestButton", 0, L"OK", {}},
        {kChild | WS_TABSTOP | kPush, 80, 100, 40, 14, IDCANCEL, L"TestButton", 0, L"Cancel", {}},
    };
    return d;
}

// Assigning an empty value resets the log between two dialogs in one test, including focusOnInit.
struct ProcLog {
    std::vector<std::pair<UINT, LPARAM>> seen; // WM_INITDIALOG and WM_SETFONT with their lParam
    std::vector<int> commands;
    // Holds a control id cast to HWND, not a real handle: the controls do not exist yet when a
    // test fills this in, so FormProc looks the window up with GetDlgItem once WM_INITDIALOG
    // arrives.
    HWND focusOnInit = nullptr; // where the procedure puts the focus itself, answering FALSE
};
// A dialog procedure is a plain callback with no access to the fixture, so the log is reached
// through this pointer. It is null outside SetUp to TearDown, and FormProc tests it before each
// use.
ProcLog* g_log = nullptr;

// Ends the dialog with the id of any push button clicked; logs what it sees.
INT_PTR CALLBACK FormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        if (g_log) {
            g_log->seen.push_back({message, lParam});
            if (g_log->focusOnInit) {
                SetFocus(GetDlgItem(dialog, static_cast<int>(reinterpret_cast<INT_PTR>(g_log->focusOnInit))));
                // FALSE tells the dialog manager that the focus is already set; TRUE here would
                // let it move the focus to the first tab stop and undo the SetFocus above.
                return FALSE;
            }
        }
        return TRUE;
    case WM_COMMAND:
        // Logged before the notification code is looked at, so commands also holds ids that do not
        // end the dialog, such as 101 for the check box.
        if (g_log)
            g_log->commands.push_back(LOWORD(wParam));
        // Id 5 belongs to no control in the form. It is accepted for the DM_SETDEFID case, where
        // Enter reports a default id without a button behind it; without it that dialog would stay
        // open. BN_CLICKED is 0, so a command with an empty high word passes as a click.
        if (HIWORD(wParam) == BN_CLICKED &&
            (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == 5)) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Gives each test an owner window, a fresh log and a place to keep the template bytes while
// dialogs are made from them.
class DialogManagerTest : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        // The classes must be registered first, since the owner created below is itself a
        // TestButton.
        RegisterStandInControls();
        g_log = &log;
        owner = CreateWindowExW(0, L"TestButton", L"owner", WS_POPUP | WS_VISIBLE, 0, 26, 480, 614, nullptr, nullptr,
                                nullptr, nullptr);
        screen.RunUntilIdle();
    }
    void TearDown() override
    {
        // Detaches the log before the base class tears down, so a FormProc call during that
        // teardown records nothing.
        g_log = nullptr;
        HeadlessDeviceTest::TearDown();
    }

    // Makes the modeless form and runs the queue until it is idle, so the caller sees a settled
    // dialog. The caller destroys it. The 42 is the creation parameter that should come back as
    // the lParam of WM_INITDIALOG.
    HWND CreateForm()
    {
        bytes = StandardTemplate(FormDialog());
        HWND dialog = CreateDialogIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 42);
        screen.RunUntilIdle();
        return dialog;
    }

    ProcLog log;
    HWND owner = nullptr;
    TemplateBytes bytes;
};

TEST_F(DialogManagerTest, ControlsAreLaidOutInTheTemplateFontsUnits)
{
    HWND dialog = CreateForm();
    ASSERT_NE(dialog, nullptr);
    wchar_t title[16];
    GetWindowTextW(dialog, title, 16);
    EXPECT_STREQ(title, L"Form");

    // The dialog's font came from the template and went to every control.
    auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW logFont{};
    GetObjectW(font, sizeof logFont, &logFont);
    EXPECT_STREQ(logFont.lfFaceName, L"MS Shell Dlg");

    // Four horizontal and eight vertical dialog units make one average character cell of the
    // dialog's font, so both mapped values must be positive whatever the font measures.
    RECT units{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    EXPECT_GT(units.right, 0);
    EXPECT_GT(units.bottom, 0);

    // The edit sits at (70, 5), 60 x 12 dialog units, in the dialog's client area.
    RECT expected{70, 5, 130, 17};
    // MapDialogRect works on edges, not on sizes, so the rectangle holds 70 + 60 = 130 as its
    // right edge and 5 + 12 = 17 as its bottom.
    MapDialogRect(dialog, &expected);
    HWND edit = GetDlgItem(dialog, 100);
    RECT actual{};
    GetWindowRect(edit, &actual);
    // GetWindowRect answers in screen coordinates. Mapping the RECT as two points from the screen
    // (null) to the dialog makes it comparable with the client-area position expected above.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);
    EXPECT_EQ(actual.bottom - actual.top, expected.bottom - expected.top);

    // The client area is the template's size; the window sits at (10, 10) units from the owner.
    RECT client{};
    GetClientRect(dialog, &client);
    RECT size{0, 0, 150, 120};
    MapDialogRect(dialog, &size);
    // A client rectangle starts at (0, 0), so right and bottom are its width and height. The
    // caption and frame lie outside it and must have been added to the window's size.
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    // Control ids, including -1 for a control without one.
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, -1)), -1);
    EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, SystemFontUnitsWithoutDsSetFont)
{
    Dialog d = FormDialog();
    d.style &= ~DS_SETFONT;
    bytes = StandardTemplate(d);
    HWND dialog = CreateDialogIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0);
    ASSERT_NE(dialog, nullptr);
    LONG base = GetDialogBaseUnits();
    RECT r{0, 0, 4, 8};
    // The base units pack the width of a character cell in the low word and its height in the high
    // word. A rectangle of 4 x 8 units is one such cell, so it must map to exactly these two
    // numbers.
    MapDialogRect(dialog, &r);
    EXPECT_EQ(r.right, LOWORD(base));
    EXPECT_EQ(r.bottom, HIWORD(base));
    // Zero means that the dialog was given no font of its own and uses the system font.
    EXPECT_EQ(SendMessageW(dialog, WM_GETFONT, 0, 0), 0);
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, InitDialogFocusRule)
{
    // Answering TRUE puts the focus on the first control with a tab stop (the label has none).
    HWND dialog = CreateForm();
    // FormProc adds one entry for each WM_INITDIALOG, so a size of one also shows that the message
    // came once.
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].second, 42); // the creation parameter
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 100));
    DestroyWindow(dialog);

    // Answering FALSE leaves the focus where the procedure put it.
    log = {};
    // The reset above also cleared focusOnInit, so this must follow it. Cancel is the last tab
    // stop, which the default rule would not choose, so finding the focus there proves that FALSE
    // was respected.
    log.focusOnInit = reinterpret_cast<HWND>(static_cast<INT_PTR>(IDCANCEL));
    dialog = CreateForm();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, UnknownControlClassFailsTheDialogUnlessNoFailCreate)
{
    Dialog d = FormDialog();
    d.items.push_back({kChild, 0, 0, 10, 10, 7, L"NoSuchClass", 0, L"", {}});
    bytes = StandardTemplate(d);
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0), nullptr);
    // The modal call reports failure as -1, not 0, so that it cannot be confused with a dialog's
    // own result.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0), -1);

    // With this style the dialog is made without the control that failed: id 7 is then missing,
    // while the dialog itself exists.
    d.style |= DS_NOFAILCREATE;
    bytes = StandardTemplate(d);
    HWND dialog = CreateDialogIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 7), nullptr);
    DestroyWindow(dialog);
}

// The keys a person ends a modal dialog with, and what DialogBox returns for them.
TEST_F(DialogManagerTest, ModalDialogEndsWithTheKeysResult)
{
    // The keys function only queues steps; they run later, inside the dialog's loop. The result is
    // the value that FormProc passes to EndDialog.
    struct Case {
        const char* what;
        std::function<void(StepScript&)> keys;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Enter presses the default push button", [](StepScript& s) { s.Key(VK_RETURN); }, IDOK},
        {"Escape presses Cancel", [](StepScript& s) { s.Key(VK_ESCAPE); }, IDCANCEL},
        // DM_SETDEFID moves the default to a button that does not exist: Enter still reports it.
        {"DM_SETDEFID changes what Enter presses",
         [this](StepScript& s) {
             // The message has to be sent from a step, because the dialog exists only while the
             // modal call is running. WM_NULL does nothing in itself; it just gives the loop a
             // message to fetch.
             s.Then([this] {
                 SendMessageW(GetActiveWindow(), DM_SETDEFID, 5, 0);
                 PostMessageW(owner, WM_NULL, 0, 0);
             });
             s.Key(VK_RETURN);
         },
         5},
        {"Enter on the focused Cancel button presses Cancel",
         [](StepScript& s) {
             s.ShiftTab(); // from the edit back round to Cancel
             s.Key(VK_RETURN);
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepScript script(screen);
        bool ownerDisabledMeanwhile = false;
        // Queued ahead of the case's own keys, since those end the dialog and the owner is enabled
        // again after that. The captured locals outlive the step because the modal call below
        // returns first.
        script.Then([&] {
            ownerDisabledMeanwhile = !IsWindowEnabled(owner);
            PostMessageW(owner, WM_NULL, 0, 0);
        });
        c.keys(script);
        bytes = StandardTemplate(FormDialog());
        INT_PTR result = DialogBoxIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(ownerDisabledMeanwhile);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(GetActiveWindow(), owner);
    }
}

TEST_F(DialogManagerTest, TabOrderSkipsWhatCannotTakeTheKeyboard)
{
    StepScript script(screen);
    HWND dialog = nullptr;
    std::vector<int> focus;
    // Called from script steps, so GetFocus is read after the preceding key has been handled.
    auto note = [&] { focus.push_back(GetDlgCtrlID(GetFocus())); };
    script.Then([&] {
        dialog = GetActiveWindow();
        EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
        ShowWindow(GetDlgItem(dialog, 101), SW_HIDE);
        // A null start asks for the first tab stop, or for the last one when going backwards. With
        // Cancel disabled the last is OK.
        EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), GetDlgItem(dialog, 100));
        EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), GetDlgItem(dialog, IDOK));
        platform::QueueKey(VK_TAB, true);
        platform::QueueKey(VK_TAB, false);
    });
    // The focus starts on the edit (100), and the Tab queued in the first step takes it to 110.
    // The loop notes 110, OK and 100, with a Tab after each, so the note that follows sees 110
    // again. The two Shift+Tabs then give 100 and OK.
    for (int i = 0; i < 3; ++i) {
        script.Then(note);
        script.Key(VK_TAB);
    }
    script.Then(note);
    script.ShiftTab();
    script.Then(note);
    script.ShiftTab();
    script.Then(note);
    script.Key(VK_ESCAPE); // Cancel is disabled: Escape does nothing
    script.Then([&] {
        EXPECT_TRUE(IsWindowVisible(dialog));
        // With Cancel disabled the script ends the dialog itself. The 9 differs from IDOK and
        // IDCANCEL, so a dialog closed early by a key would be noticed.
        EndDialog(dialog, 9);
    });
    bytes = StandardTemplate(FormDialog());
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0), 9);
    // Tab stops only: the radio group is one stop (its first button), hidden and disabled are out;
    // Shift+Tab goes back round.
    EXPECT_EQ(focus, (std::vector<int>{110, IDOK, 100, 110, 100, IDOK}));
}

TEST_F(DialogManagerTest, ArrowKeysMoveWithinARadioGroupAndChoose)
{
    struct Step {
        UINT key;
        int focus;
    };
    // Down and right go forward, up and left back; the group wraps at both ends.
    const Step steps[] = {{VK_DOWN, 111}, {VK_RIGHT, 112}, {VK_DOWN, 110}, {VK_UP, 112}, {VK_LEFT, 111}};
    StepScript script(screen);
    HWND dialog = nullptr;
    script.Then([&] {
        dialog = GetActiveWindow();
        // The form opens with the focus on the edit and no radio button checked by the template,
        // so the starting point of the arrow steps is set here.
        CheckRadioButton(dialog, 110, 112, 110);
        SetFocus(GetDlgItem(dialog, 110));
        // The group ends before the next WS_GROUP control.
        EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 112), FALSE), GetDlgItem(dialog, 110));
        EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 110), TRUE), GetDlgItem(dialog, 112));
        PostMessageW(dialog, WM_NULL, 0, 0);
    });
    for (const Step& s : steps) {
        script.Key(s.key);
        // dialog is captured by reference because it is still null while the steps are being
        // queued; the first step fills it in when the dialog is open. Each step copies its own s.
        script.Then([&dialog, s] {
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.focus);
            // Checks the whole group after each key: the button with the focus is checked and the
            // other two are not, so the choice follows the focus and the old one is cleared.
            for (int id = 110; id <= 112; ++id)
                EXPECT_EQ(IsDlgButtonChecked(dialog, id), id == s.focus ? BST_CHECKED : BST_UNCHECKED) << id;
            PostMessageW(dialog, WM_NULL, 0, 0);
        });
    }
    script.Key(VK_ESCAPE);
    bytes = StandardTemplate(FormDialog());
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0), IDCANCEL);
    EXPECT_TRUE(script.Done());
}

TEST_F(DialogManagerTest, TypingIntoAnEditAndTabbingBackSelectsItsText)
{
    StepScript script(screen);
    HWND dialog = nullptr;
    std::wstring typed;
    // Needs no click or Tab first: FormProc answers TRUE to WM_INITDIALOG, which puts the focus on
    // the edit.
    script.Type(L"hello");
    script.Then([&] {
        dialog = GetActiveWindow();
        wchar_t text[32];
        GetDlgItemTextW(dialog, 100, text, 32);
        typed = text;
        PostMessageW(dialog, WM_NULL, 0, 0);
    });
    // Round the tab order back to the edit: its text is selected, so typing replaces it.
    for (int i = 0; i < 5; ++i)
        script.Key(VK_TAB);
    // The form has five tab stops (100, 101, 110, OK, Cancel), so the five Tabs end on the edit
    // again. If its text were not selected, the digits would join "hello" and the number below
    // could not be read.
    script.Type(L"42");
    script.Then([&] {
        BOOL ok = FALSE;
        EXPECT_EQ(GetDlgItemInt(dialog, 100, &ok, FALSE), 42u);
        EXPECT_TRUE(ok);
        PostMessageW(dialog, WM_NULL, 0, 0);
    });
    script.Key(VK_ESCAPE);
    bytes = StandardTemplate(FormDialog());
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0), IDCANCEL);
    EXPECT_EQ(typed, L"hello");
    EXPECT_TRUE(script.Done());
}

TEST_F(DialogManagerTest, StylusTapsClickControls)
{
    StepScript script(screen);
    HWND dialog = nullptr;
    script.Then([&] {
        dialog = GetActiveWindow();
        // Down and Up at the same point make one click. The check box is an automatic one, so
        // FormProc does nothing to check it.
        platform::QueueStylus(platform::StylusAction::Down, CentreOf(GetDlgItem(dialog, 101)));
        platform::QueueStylus(platform::StylusAction::Up, CentreOf(GetDlgItem(dialog, 101)));
    });
    script.Then([&] {
        EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_CHECKED);
        platform::QueueStylus(platform::StylusAction::Down, CentreOf(GetDlgItem(dialog, IDOK)));
        platform::QueueStylus(platform::StylusAction::Up, CentreOf(GetDlgItem(dialog, IDOK)));
    });
    bytes = StandardTemplate(FormDialog());
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0), IDOK);
    // One command for each tap, in order: a tap that clicked twice or missed its control would
    // change this list.
    EXPECT_EQ(log.commands, (std::vector<int>{101, IDOK}));
}

// A question and a second dialog opened from a command handler of a modal dialog each run their
// own loop inside the first one's; the first dialog stays disabled until they end.
INT_PTR CALLBACK OuterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// OuterProc reads the inner template and writes its events through these two pointers. They refer
// to locals of the nested test, so they must be set before its outer dialog opens and are cleared
// at its end.
TemplateBytes* g_inner = nullptr;
std::vector<std::wstring>* g_events = nullptr;

INT_PTR CALLBACK OuterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // Anything but a click is left to the dialog manager, except that WM_INITDIALOG is answered
    // TRUE to get the default focus.
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return message == WM_INITDIALOG;
    if (LOWORD(wParam) == IDOK) {
        int answer = MessageBoxW(dialog, L"Open the inner dialog?", L"Question", MB_YESNO);
        g_events->push_back(L"question answered " + std::to_wstring(answer));
        if (answer != IDYES)
            return TRUE;
        INT_PTR inner = DialogBoxIndirectParamW(nullptr, g_inner->Get(), dialog, FormProc, 0);
        // Runs after the inner loop has ended. The suffix " disabled" would appear if this dialog
        // had not been enabled again by then, so the expected text without it checks that too.
        g_events->push_back(L"inner ended " + std::to_wstring(inner) + (IsWindowEnabled(dialog) ? L"" : L" disabled"));
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL)
        EndDialog(dialog, 77);
    return TRUE;
}

TEST_F(DialogManagerTest, NestedModalQuestionAndDialogInsideAModalDialog)
{
    std::vector<std::wstring> events;
    g_events = &events;
    TemplateBytes inner = StandardTemplate(FormDialog());
    g_inner = &inner;
    // Must be queued before the dialog runs: the question is asked in the middle of the Enter
    // step, where the script cannot answer it.
    platform::QueueMessageBoxAnswer(IDYES);

    StepScript script(screen);
    HWND outer = nullptr;
    script.Then([&] {
        outer = GetActiveWindow();
        PostMessageW(outer, WM_NULL, 0, 0);
    });
    script.Key(VK_RETURN); // the outer dialog's OK asks, then opens the inner dialog
    // Runs in the inner dialog's loop, while OuterProc is still waiting inside its WM_COMMAND. The
    // Escape it queues ends the inner dialog with IDCANCEL, the 2 in the events.
    script.Then([&] {
        HWND innerDialog = GetActiveWindow();
        EXPECT_NE(innerDialog, outer);
        EXPECT_FALSE(IsWindowEnabled(outer));
        EXPECT_FALSE(IsWindowEnabled(owner));
        platform::QueueKey(VK_ESCAPE, true);
        platform::QueueKey(VK_ESCAPE, false);
    });
    // Back in the outer loop. This Escape reaches OuterProc as IDCANCEL, which ends with 77, a
    // value that cannot be mistaken for the inner dialog's result.
    script.Then([&] {
        EXPECT_TRUE(IsWindowEnabled(outer));
        EXPECT_EQ(GetActiveWindow(), outer);
        platform::QueueKey(VK_ESCAPE, true);
        platform::QueueKey(VK_ESCAPE, false);
    });
    bytes = StandardTemplate(FormDialog());
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bytes.Get(), owner, OuterProc, 0), 77);
    EXPECT_EQ(events, (std::vector<std::wstring>{L"question answered 6", L"inner ended 2"}));
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.owner, outer);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(outer));
    g_events = nullptr;
    g_inner = nullptr;
}

TEST_F(DialogManagerTest, DialogItemNumbers)
{
    HWND dialog = CreateForm();
    struct Case {
        const wchar_t* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // Where the text is not a number in range, the value is 0 and translated is FALSE, which tells
    // it from a real zero. Signed results come back as the same bits in a UINT: -2147483648 reads
    // as 0x80000000.
    const Case cases[] = {
        {L"42", FALSE, TRUE, 42},
        {L"  17  ", FALSE, TRUE, 17},
        {L"-5", TRUE, TRUE, static_cast<UINT>(-5)},
        {L"-5", FALSE, FALSE, 0}, // no sign without isSigned
        {L"", FALSE, FALSE, 0},
        {L"12a", FALSE, FALSE, 0},
        {L"4294967295", FALSE, TRUE, 4294967295u},
        {L"4294967296", FALSE, FALSE, 0}, // too large
        {L"2147483648", TRUE, FALSE, 0},  // too large for a signed number
        {L"-2147483648", TRUE, TRUE, 0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text '" << std::string(c.text, c.text + wcslen(c.text)) << "'");
        SetDlgItemTextW(dialog, 100, c.text);
        // 2 is neither TRUE nor FALSE, so the comparison fails if GetDlgItemInt leaves the flag
        // untouched.
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, 100, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    SetDlgItemInt(dialog, 100, static_cast<UINT>(-12), TRUE);
    wchar_t text[16];
    EXPECT_EQ(GetDlgItemTextW(dialog, 100, text, 16), 3u);
    EXPECT_STREQ(text, L"-12");
    // Above the largest signed 32-bit number: treated as signed it would be written as -294967296.
    SetDlgItemInt(dialog, 100, 4000000000u, FALSE);
    GetDlgItemTextW(dialog, 100, text, 16);
    EXPECT_STREQ(text, L"4000000000");
    // The buffer still holds "4000000000" here, so the empty string afterwards shows that a
    // missing control clears the text as well as returning 0.
    EXPECT_EQ(GetDlgItemTextW(dialog, 999, text, 16), 0u);
    EXPECT_STREQ(text, L"");

    CheckDlgButton(dialog, 101, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 101), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageW(dialog, 101, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Checks 112 and clears the rest of the range 110 to 112.
    CheckRadioButton(dialog, 110, 112, 112);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 110), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 112), BST_CHECKED);
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, ClosingADialogIsItsCancel)
{
    StepScript script(screen);
    // FormProc has no case for WM_CLOSE and answers FALSE, so the IDCANCEL that ends the dialog
    // comes from the dialog manager's own handling.
    script.Then([] { PostMessageW(GetActiveWindow(), WM_CLOSE, 0, 0); });
    bytes = StandardTemplate(FormDialog());
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0), IDCANCEL);
}

// A control receives its template's creation data in WM_CREATE, behind a size word that counts
// itself, in both template forms.
std::vector<BYTE> g_created;
LRESULT CALLBACK DataProbeProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Copies the data while the message is handled. The first two bytes are the length, low byte
    // first, and include themselves: four bytes of data give 6, 0 and then the data. A null
    // pointer leaves g_created empty.
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* data = static_cast<const BYTE*>(create->lpCreateParams);
        g_created.clear();
        if (data)
            g_created.assign(data, data + (data[0] | (data[1] << 8)));
    }
    return DefWindowProcW(w, message, wParam, lParam);
}

TEST_F(DialogManagerTest, ControlsReceiveTheirCreationData)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = DataProbeProc;
    wc.lpszClassName = L"DataProbe";
    RegisterClassW(&wc);
    Dialog d = FormDialog();
    d.items = {{kChild, 0, 0, 10, 10, 9, L"DataProbe", 0, L"", {0x10, 0x20, 0x30, 0x40}}};
    for (bool extended : {false, true}) {
        bytes = extended ? ExtendedTemplate(d) : StandardTemplate(d);
        // A marker that no template here produces, so the second pass cannot succeed on bytes left
        // by the first.
        g_created = {0xFF};
        HWND dialog = CreateDialogIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(g_created, (std::vector<BYTE>{6, 0, 0x10, 0x20, 0x30, 0x40})) << extended;
        DestroyWindow(dialog);
    }
}

TEST_F(DialogManagerTest, ExtendedTemplateMakesTheSameDialog)
{
    bytes = ExtendedTemplate(FormDialog(), 700);
    HWND dialog = CreateDialogIndirectParamW(nullptr, bytes.Get(), owner, FormProc, 0);
    ASSERT_NE(dialog, nullptr);
    // Cancel is the last item of the template, so finding it means that the items before it were
    // stepped over correctly.
    EXPECT_NE(GetDlgItem(dialog, IDCANCEL), nullptr);
    LOGFONTW logFont{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof logFont, &logFont);
    EXPECT_EQ(logFont.lfWeight, 700);
    // The low word is the default button's id and the high word says that there is one. It comes
    // from OK's default push style; nothing in the test sends DM_SETDEFID.
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    DestroyWindow(dialog);
}

} // namespace
