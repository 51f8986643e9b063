// How a dialog made from a template looks with every kind of control the templates name (static,
// edit, push, check and radio buttons, group box, list box, drop-down list, scroll bar), compared
// with a reference picture within a small tolerance, so that a look that breaks is seen.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_device.h"
#include "tests/support/screen_png.h"

using namespace dialog_test;

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

Dialog EveryControl()
{
    Dialog d{};
    d.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT | DS_MODALFRAME;
    d.x = 0;
    d.y = 10; // below the task bar
    d.cx = 148;
    d.cy = 172;
    d.title = L"Every control";
    d.face = L"MS Shell Dlg";
    d.pointSize = 8;
    d.items = {
        {kChild | SS_LEFT, 4, 4, 40, 10, -1, L"", 0x82, L"Name", {}},
        {kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 48, 2, 96, 13, 1000, L"", 0x81, L"sketch", {}},
        {kChild | SS_LEFT, 4, 20, 40, 10, -1, L"", 0x82, L"Width", {}},
        {kChild | WS_BORDER | WS_TABSTOP | ES_NUMBER, 48, 18, 30, 13, 1001, L"", 0x81, L"12", {}},
        {kChild | BS_GROUPBOX, 2, 34, 144, 40, -1, L"", 0x80, L"Pen", {}},
        {kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 8, 45, 50, 12, 1010, L"", 0x80, L"Fine", {}},
        {kChild | BS_AUTORADIOBUTTON, 8, 58, 50, 12, 1011, L"", 0x80, L"Thick", {}},
        {kChild | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 70, 45, 72, 12, 1002, L"", 0x80, L"Close on X", {}},
        {kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | 0x0001, 4, 78, 66, 44, 1020, L"", 0x83, L"", {}},
        {kChild | WS_VSCROLL | WS_TABSTOP | 0x0003, 76, 78, 68, 60, 1021, L"", 0x85, L"", {}},
        {kChild | 0x0000, 4, 128, 140, 10, 1030, L"", 0x84, L"", {}},
        {kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 20, 148, 45, 16, IDOK, L"", 0x80, L"OK", {}},
        {kChild | WS_TABSTOP | BS_PUSHBUTTON, 84, 148, 45, 16, IDCANCEL, L"", 0x80, L"Cancel", {}},
    };
    return d;
}

INT_PTR CALLBACK EveryControlProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    for (const wchar_t* item : {L"None", L"90 Left", L"90 Right", L"Ask"})
        SendDlgItemMessageW(dialog, 1020, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessageW(dialog, 1020, LB_SETCURSEL, 1, 0);
    for (const wchar_t* item : {L"BMP", L"JPG", L"PNG"})
        SendDlgItemMessageW(dialog, 1021, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessageW(dialog, 1021, CB_SETCURSEL, 1, 0);
    CheckRadioButton(dialog, 1010, 1011, 1011);
    CheckDlgButton(dialog, 1002, BST_CHECKED);
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 99, 20, 30, 0};
    SetScrollInfo(GetDlgItem(dialog, 1030), SB_CTL, &info, TRUE);
    return TRUE;
}

class DialogScreenTest : public test_support::HeadlessDeviceTest {};

TEST_F(DialogScreenTest, EveryControlKindLooksAsBefore)
{
    // The system's classes are always registered: a missing one is a fault, not a smaller build.
    WNDCLASSW probe;
    ASSERT_TRUE(GetClassInfoW(nullptr, L"LISTBOX", &probe));
    ASSERT_TRUE(GetClassInfoW(nullptr, L"COMBOBOX", &probe));
    TemplateBytes bytes = StandardTemplate(EveryControl());
    HWND dialog = CreateDialogIndirectParamW(nullptr, bytes.Get(), nullptr, EveryControlProc, 0);
    ASSERT_NE(dialog, nullptr);
    screen.RunUntilIdle();
    EXPECT_TRUE(test_support::ScreenMatchesReference(
        std::string(SCRIVELARK_TEST_DATA) + "/platform/references/dialog_every_control.png", 8));
    DestroyWindow(dialog);
}

} // namespace
