// How the controls look: a dialog-like window holding every kind of control of the layer,
// compared with a picture of how it looked when the controls were made.
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "tests/support/headless_device.h"
#include "tests/support/screen_png.h"

namespace {

class ControlsLook : public test_support::HeadlessDeviceTest {};

// Takes the rectangle as edges in the parent's client area and converts it to the position and
// size that CreateWindowExW wants. For a child window the menu argument carries the control's id.
HWND Child(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, RECT r, int id, DWORD exStyle = 0)
{
    return CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                           nullptr);
}

LRESULT CALLBACK PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(ControlsLook, EveryKindOfControlLooksAsBefore)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PaneProc;
    // A class may name a system colour instead of a brush, as its index plus one, so that index 0
    // differs from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = L"ControlsPane";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND dialog = CreateWindowExW(0, L"ControlsPane", L"Controls", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 26, 480, 614,
                                  nullptr, nullptr, nullptr, nullptr);

    Child(dialog, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {10, 10, 150, 60}, 1);
    Child(dialog, L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {160, 10, 300, 60}, 2);
    HWND off = Child(dialog, L"BUTTON", L"Off", BS_PUSHBUTTON, {310, 10, 460, 60}, 3);
    EnableWindow(off, FALSE);
    Child(dialog, L"BUTTON", L"Canvas Color", BS_GROUPBOX, {10, 70, 230, 230}, 4);
    // WS_GROUP starts a new radio group here; the next radio button lacks it and so belongs to the
    // same group.
    HWND white = Child(dialog, L"BUTTON", L"White", BS_AUTORADIOBUTTON | WS_GROUP, {20, 100, 220, 130}, 5);
    Child(dialog, L"BUTTON", L"Paper", BS_AUTORADIOBUTTON, {20, 140, 220, 170}, 6);
    HWND close = Child(dialog, L"BUTTON", L"X Button Close", BS_AUTOCHECKBOX, {20, 180, 220, 210}, 7);
    SendMessageW(white, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(close, BM_SETCHECK, BST_CHECKED, 0);

    // In the first label the single ampersand marks the next letter as a shortcut and is not drawn
    // itself. The third has SS_NOPREFIX, so both of its ampersands appear.
    Child(dialog, L"STATIC", L"Left &label", SS_LEFT, {240, 80, 460, 110}, -1);
    Child(dialog, L"STATIC", L"Centred", SS_CENTER, {240, 115, 460, 145}, -1);
    Child(dialog, L"STATIC", L"A&&B right", SS_RIGHT | SS_NOPREFIX, {240, 150, 460, 180}, -1);
    HWND picture = Child(dialog, L"STATIC", L"", SS_BITMAP | WS_BORDER, {240, 190, 300, 250}, 8);
    HDC screenDc = GetDC(nullptr);
    // The bitmap takes its colour format from the screen's device context. A new memory context
    // holds a monochrome bitmap, so one made to match it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screenDc, 40, 40);
    ReleaseDC(nullptr, screenDc);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 40, 40};
    RECT inner{10, 10, 30, 30};
    HBRUSH blue = CreateSolidBrush(RGB(40, 80, 200));
    HBRUSH yellow = CreateSolidBrush(RGB(250, 220, 40));
    FillRect(dc, &all, blue);
    FillRect(dc, &inner, yellow);
    DeleteObject(blue);
    DeleteObject(yellow);
    // The bitmap is taken out of the drawing context before the context is deleted and the control
    // receives it.
    SelectObject(dc, old);
    DeleteDC(dc);
    SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));

    HWND name = Child(dialog, L"EDIT", L"sketch 12", WS_BORDER | ES_AUTOHSCROLL, {10, 260, 300, 300}, 9);
    Child(dialog, L"EDIT", L"42", WS_BORDER | ES_NUMBER | ES_READONLY, {310, 260, 460, 300}, 10);
    HWND credits =
        Child(dialog, L"EDIT", L"", WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL, {10, 310, 300, 440}, 11);
    std::wstring text;
    for (int i = 1; i <= 12; ++i)
        text += L"credit line " + std::to_wstring(i) + L"\r\n";
    SetWindowTextW(credits, text.c_str());
    SendMessageW(credits, EM_LINESCROLL, 0, 2);
    Child(dialog, L"EDIT", L"Words wrap in a field without horizontal scrolling", WS_BORDER | ES_MULTILINE,
          {310, 310, 460, 440}, 12);
    HWND slider = Child(dialog, L"SCROLLBAR", L"", SBS_HORZ, {10, 450, 300, 476}, 13);
    // With a range of 0 to 99 and a page of 20, the last position is 99 - 20 + 1 = 80, so position
    // 40 puts the thumb halfway along its track.
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 99, 20, 40, 0};
    SetScrollInfo(slider, SB_CTL, &info, TRUE);
    // This pane shows both bars of a window at once: the vertical thumb in the middle of its
    // range, at 25 of 50, and the horizontal one at its start.
    HWND pane =
        Child(dialog, L"ControlsPane", L"", WS_VSCROLL | WS_HSCROLL, {310, 450, 460, 540}, 14, WS_EX_CLIENTEDGE);
    SetScrollRange(pane, SB_VERT, 0, 50, TRUE);
    SetScrollPos(pane, SB_VERT, 25, TRUE);
    SetScrollRange(pane, SB_HORZ, 0, 10, TRUE);
    // An edit field hides its selection while it lacks the focus, so the focus is needed for the
    // selected "sketch" to be seen in the picture.
    SetFocus(name);
    SendMessageW(name, EM_SETSEL, 0, 6);
    // Lets the pending painting finish, since the comparison reads what is on the screen.
    screen.RunUntilIdle();

    EXPECT_TRUE(test_support::ScreenMatchesReference(
        std::string(SCRIVELARK_TEST_DATA) + "/platform/references/controls_screen.png", 8));
    // The picture control still holds the bitmap, so the window goes before the bitmap does.
    DestroyWindow(dialog);
    DeleteObject(bitmap);
}

} // namespace
