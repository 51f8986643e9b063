// A program for the real-window keyboard test: one window filling the screen below the task bar
// that writes each key press and each character it is sent to the file named by
// SCRIVELARK_KEY_LOG, a line each:
//   down VK [shift] [ctrl]   WM_KEYDOWN with the virtual key in hex and the modifiers held
//   char CODE                WM_CHAR with the character in hex
#include <cstdio>
#include <cstdlib>

#include "platform/launcher.h"
#include "platform/win32_gdi.h"
#include "platform/win32_window.h"

namespace {

std::FILE* g_log = nullptr;

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        std::fprintf(g_log, "down %02X%s%s\n", static_cast<unsigned>(wParam), GetKeyState(VK_SHIFT) < 0 ? " shift" : "",
                     GetKeyState(VK_CONTROL) < 0 ? " ctrl" : "");
        std::fflush(g_log);
        return 0;
    case WM_CHAR:
        std::fprintf(g_log, "char %02X\n", static_cast<unsigned>(wParam));
        std::fflush(g_log);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

int ProbeEntry()
{
    WNDCLASSW probeClass{};
    probeClass.lpfnWndProc = ProbeProc;
    probeClass.lpszClassName = L"KeyProbe";
    probeClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (!RegisterClassW(&probeClass))
        return 1;
    HWND window =
        CreateWindowExW(0, L"KeyProbe", L"Key probe", WS_POPUP | WS_VISIBLE, 0, 26, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN) - 26, nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return 1;
    SetFocus(window);
    return platform::RunMessageLoop();
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = std::getenv("SCRIVELARK_KEY_LOG");
    g_log = std::fopen(path ? path : "/dev/null", "w");
    if (!g_log)
        return 1;
    return platform::RunLauncher(argc, argv, ProbeEntry);
}
