// Start-up benchmark, the baseline: opens the same 480 x 640 headless screen, shows one frame of
// the program's size below the task bar filled with one colour, and reports at its first wait for
// input; then it ends.
#include "bench/startup/idle_report.h"
#include "platform/host/headless_screen.h"
#include "platform/launcher.h"
#include "platform/win32.h"

namespace {

LRESULT CALLBACK FilledFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main()
{
    platform::HeadlessScreen screen(480, 640);
    screen.SetWaitHandler([](int) {
        startup_bench::ReportIdleOnce();
        return false;
    });
    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = FilledFrame;
    frameClass.lpszClassName = L"FilledFrame";
    RegisterClassW(&frameClass);
    HWND frame = CreateWindowExW(0, L"FilledFrame", L"", WS_POPUP | WS_VISIBLE, 0, 26, 480, 614, nullptr, nullptr,
                                 nullptr, nullptr);
    if (!frame)
        return 1;
    UpdateWindow(frame);
    return platform::RunMessageLoop();
}
