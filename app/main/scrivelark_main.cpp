// The program binary: the launcher opens the device screen in a real window and runs the program.
#include "platform/host/launcher.h"
#include "platform/win32.h"

namespace {

LRESULT CALLBACK CanvasWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// For now the program is one window below the task bar, showing the canvas colour.
int ProgramEntry()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = CanvasWindowProc;
    wc.lpszClassName = L"ScrivelarkCanvas";
    wc.hbrBackground = CreateSolidBrush(0x00FFFF);
    if (!RegisterClassW(&wc))
        return 1;
    HWND taskBar = FindWindowW(L"HHTaskBar", nullptr);
    RECT bar{0, 0, 0, 0};
    if (taskBar)
        GetWindowRect(taskBar, &bar);
    int top = bar.bottom - bar.top;
    HWND window = CreateWindowExW(0, L"ScrivelarkCanvas", L"Scrivelark", WS_POPUP | WS_VISIBLE, 0, top,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - top, nullptr, nullptr,
                                  nullptr, nullptr);
    if (!window)
        return 1;
    int code = platform::RunMessageLoop();
    DeleteObject(wc.hbrBackground);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::RunLauncher(argc, argv, ProgramEntry);
}
