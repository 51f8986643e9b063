// The shell's own windows: the task bar across the top ("HHTaskBar") and the input-panel button
// ("MS_SIPBUTTON") at the bottom right. They stay in front of the program's windows and never take
// activation; the program finds them by class name and shows or hides the button.
#include "platform/window/window_manager.h"

namespace platform {
namespace {

constexpr const wchar_t* kTaskBarClass = L"HHTaskBar";
constexpr const wchar_t* kSipButtonClass = L"MS_SIPBUTTON";

LRESULT ShellWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void (*paint)(HDC, const RECT&))
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        if (dc)
            paint(dc, client);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT TaskBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ShellWindowProc(window, message, wParam, lParam, PaintTaskBar);
}

LRESULT SipButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ShellWindowProc(window, message, wParam, lParam, PaintSipButton);
}

void MarkShellWindow(HWND window)
{
    if (Window* w = WindowFromHandle(window))
        w->noActivate = true;
}

} // namespace

void RegisterShellClasses()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = TaskBarProc;
    wc.lpszClassName = kTaskBarClass;
    RegisterClassW(&wc);
    wc.lpfnWndProc = SipButtonProc;
    wc.lpszClassName = kSipButtonClass;
    RegisterClassW(&wc);
}

void CreateShellWindows()
{
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    HWND taskBar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kTaskBarClass, L"", WS_POPUP, 0, 0, width,
                                   kTaskBarHeight, nullptr, nullptr, nullptr, nullptr);
    MarkShellWindow(taskBar);
    ShowWindow(taskBar, SW_SHOWNA);

    // The button sits in the bottom-right corner, a finger's width wide and a bar's height high.
    int buttonHeight = GetSystemMetrics(SM_CYMENU);
    int buttonWidth = buttonHeight * 3 / 2;
    HWND sip = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kSipButtonClass, L"", WS_POPUP, width - buttonWidth,
                               height - buttonHeight, buttonWidth, buttonHeight, nullptr, nullptr, nullptr, nullptr);
    MarkShellWindow(sip);
    ShowWindow(sip, SW_SHOWNA);
}

} // namespace platform
