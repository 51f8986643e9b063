// A dialog of 30 controls made from its template, laid out in its font's units, painted and
// destroyed, against the baseline of 30 plain child windows of the same sizes made, painted and
// destroyed in the same run. The figure to read is the ratio of the two (goal: within 3 times).
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/goals.h"

#include "platform/host/headless_screen.h"
#include "platform/win32.h"
#include "tests/platform/dialog_test_support.h"

namespace {

using dialog_test::Dialog;
using dialog_test::Item;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Ten rows of a label, an edit and a third control (check box, radio button, push button, list
// box or drop-down list, in turn).
Dialog ThirtyControls()
{
    Dialog d{};
    d.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT;
    d.cx = 200;
    d.cy = 300;
    d.title = L"Thirty";
    d.face = L"MS Shell Dlg";
    d.pointSize = 8;
    for (int row = 0; row < 10; ++row) {
        short y = static_cast<short>(4 + row * 28);
        int id = 100 + row * 3;
        d.items.push_back({kChild, 4, y, 50, 10, id, L"", 0x82, L"Label text", {}});
        d.items.push_back({kChild | WS_BORDER | WS_TABSTOP, 58, y, 60, 12, id + 1, L"", 0x81, L"Some text", {}});
        switch (row % 5) {
        case 0:
            d.items.push_back({kChild | WS_TABSTOP | 0x03, 122, y, 70, 10, id + 2, L"", 0x80, L"Check", {}});
            break;
        case 1:
            d.items.push_back({kChild | WS_TABSTOP | 0x09, 122, y, 70, 10, id + 2, L"", 0x80, L"Radio", {}});
            break;
        case 2:
            d.items.push_back({kChild | WS_TABSTOP, 122, y, 70, 14, id + 2, L"", 0x80, L"Push", {}});
            break;
        case 3:
            d.items.push_back({kChild | WS_BORDER | WS_VSCROLL | 0x0001, 122, y, 70, 24, id + 2, L"", 0x83, L"", {}});
            break;
        default:
            d.items.push_back({kChild | WS_VSCROLL | WS_TABSTOP | 0x0003, 122, y, 70, 60, id + 2, L"", 0x85, L"", {}});
            break;
        }
    }
    return d;
}

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

struct Device {
    Device() : screen(480, 640)
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = L"BenchPlain";
        RegisterClassW(&wc);
    }
    platform::HeadlessScreen screen;
};

void BM_DialogOfThirtyControls(benchmark::State& state)
{
    Device device;
    dialog_test::TemplateBytes bytes = dialog_test::StandardTemplate(ThirtyControls());
    for (auto _ : state) {
        HWND dialog = CreateDialogIndirectParamW(nullptr, bytes.Get(), nullptr, QuietProc, 0);
        if (!dialog) {
            state.SkipWithError("the dialog could not be made (a control class is missing)");
            break;
        }
        device.screen.RunUntilIdle(); // every window paints
        DestroyWindow(dialog);
        device.screen.RunUntilIdle();
    }
}
BENCHMARK(BM_DialogOfThirtyControls)->Unit(benchmark::kMicrosecond);

// The baseline: a pop-up and 30 plain children at the rectangles the dialog's controls get.
void BM_BaselineThirtyPlainWindows(benchmark::State& state)
{
    Device device;
    dialog_test::TemplateBytes bytes = dialog_test::StandardTemplate(ThirtyControls());
    HWND probe = CreateDialogIndirectParamW(nullptr, bytes.Get(), nullptr, QuietProc, 0);
    RECT frame{};
    std::vector<RECT> rects;
    if (probe) {
        GetWindowRect(probe, &frame);
        for (HWND child = GetWindow(probe, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, probe, reinterpret_cast<POINT*>(&r), 2);
            rects.push_back(r);
        }
        DestroyWindow(probe);
    }
    if (rects.empty()) {
        state.SkipWithError("the dialog to copy the sizes from could not be made");
        return;
    }
    for (auto _ : state) {
        // Made hidden and shown once whole, as a dialog is: a shown parent would redo its window
        // regions for every child added.
        HWND top = CreateWindowExW(0, L"BenchPlain", L"Thirty", WS_POPUP | WS_CAPTION, frame.left, frame.top,
                                   frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, nullptr,
                                   nullptr);
        int id = 100;
        for (const RECT& r : rects)
            CreateWindowExW(0, L"BenchPlain", L"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, top, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), nullptr,
                            nullptr);
        ShowWindow(top, SW_SHOW);
        device.screen.RunUntilIdle();
        DestroyWindow(top);
        device.screen.RunUntilIdle();
    }
}
BENCHMARK(BM_BaselineThirtyPlainWindows)->Unit(benchmark::kMicrosecond);

} // namespace

SCRIVELARK_BENCHMARK_MAIN({"dialog of 30 controls", "BM_DialogOfThirtyControls", "BM_BaselineThirtyPlainWindows", 3.0})
