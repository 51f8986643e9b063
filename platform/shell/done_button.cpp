// SHDoneButton and SHInitDialog: the OK button at the right end of the task bar, and dialogs
// sized to the screen below the task bar.
//
// The OK button is a small window over the task bar, owned by the window it closes (so it goes
// with that window) and never taking activation; a tap on it posts WM_COMMAND IDOK to the window.
#include "platform/aygshell.h"
#include "platform/handles/handle_side_table.h"
#include "platform/message_box.h"
#include "platform/system_controls/control_look.h"
#include "platform/system_controls/press_tracker.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

constexpr const wchar_t* kDoneClass = L"SHDoneButton";

struct DoneButton {
    HWND closes = nullptr; // the window the button closes
    PressTracker press;    // the button is item 0
};

// Each button's target and press, kept by the button's handle.
HandleSideTable<DoneButton>& Targets()
{
    static HandleSideTable<DoneButton> targets(HandleKind::Window);
    return targets;
}

HWND ButtonOf(HWND target)
{
    std::uintptr_t button =
        Targets().FindIf([target](std::uintptr_t, const DoneButton& done) { return done.closes == target; });
    return reinterpret_cast<HWND>(button);
}

LRESULT CALLBACK DoneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_ACTIVECAPTION));
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        DrawTextW(dc, L"ok", 2, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        DoneButton* done = Targets().Find(window);
        if (!done)
            return 0;
        PressTracker& press = done->press;
        if (message == WM_LBUTTONDOWN)
            press.Down(window, PressItemAt(window, lParam));
        else if (message == WM_MOUSEMOVE)
            press.Move(PressItemAt(window, lParam));
        else if (message == WM_CAPTURECHANGED)
            press.Cancel(); // no OK when the capture goes elsewhere
        else if (press.Up(PressItemAt(window, lParam)) == PressResult::Clicked)
            PostMessageW(done->closes, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
        return 0;
    }
    case WM_NCDESTROY:
        Targets().Remove(window);
        return DefWindowProcW(window, message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND MakeButton(HWND target)
{
    WNDCLASSW info{};
    if (!GetClassInfoW(nullptr, kDoneClass, &info)) {
        info.lpfnWndProc = DoneProc;
        info.lpszClassName = kDoneClass;
        RegisterClassW(&info);
    }
    int width = kTaskBarHeight * 2;
    HWND button = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kDoneClass, L"ok", WS_POPUP,
                                  GetSystemMetrics(SM_CXSCREEN) - width, 0, width, kTaskBarHeight, target, nullptr,
                                  nullptr, nullptr);
    if (!button)
        return nullptr;
    if (Window* w = WindowFromHandle(button))
        w->noActivate = true;
    if (DoneButton* done = Targets().Add(button))
        done->closes = target;
    return button;
}

} // namespace
} // namespace platform

using namespace platform;

BOOL SHDoneButton(HWND window, DWORD state)
{
    if (!IsWindow(window))
        return FALSE;
    HWND button = ButtonOf(window);
    switch (state) {
    case SHDB_SHOW:
        if (!button && !(button = MakeButton(window)))
            return FALSE;
        ShowWindow(button, SW_SHOWNA);
        return TRUE;
    case SHDB_HIDE:
        if (button)
            ShowWindow(button, SW_HIDE);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL SHInitDialog(PSHINITDLGINFO info)
{
    if (!info || !(info->dwMask & SHIDIM_FLAGS) || !IsWindow(info->hDlg))
        return FALSE;
    DWORD flags = info->dwFlags;
    HWND dialog = info->hDlg;
    if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) {
        int width = GetSystemMetrics(SM_CXSCREEN);
        int bottom = GetSystemMetrics(SM_CYSCREEN);
        // Only "full screen, no menu bar" reaches the bottom: the other sizes leave the soft-key
        // bar's row, where the input-panel button sits.
        if (!(flags & SHIDIF_FULLSCREENNOMENUBAR))
            bottom -= GetSystemMetrics(SM_CYMENU);
        SetWindowPos(dialog, nullptr, 0, kTaskBarHeight, width, bottom - kTaskBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (flags & SHIDIF_EMPTYMENU) {
        SHMENUBARINFO bar{};
        bar.cbSize = sizeof(bar);
        bar.hwndParent = dialog;
        bar.dwFlags = SHCMBF_EMPTYBAR;
        SHCreateMenuBar(&bar);
    }
    if (flags & SHIDIF_DONEBUTTON)
        SHDoneButton(dialog, SHDB_SHOW);
    return TRUE;
}
