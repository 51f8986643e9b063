// Pen events on a full-screen canvas: a drag of 10-pixel segments with the 10-pixel eraser, each
// event drawing on the canvas surface and copying its refresh rectangle to the window. The baseline
// is a plain copy of the same refresh rectangles from a memory bitmap to the window, each through a
// client-area DC as any copy to a window is made.
#include <benchmark/benchmark.h>

#include "bench/support/goals.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "controls/WndDrawPad.h"
#include "platform/host/headless_screen.h"
#include "settings/Settings.h"

namespace {

constexpr int kTaskBar = 26;
constexpr int kSegment = 10;

// The drag: back and forth across the canvas in 10-pixel steps, row after row.
std::vector<CPoint> DragPath(int width, int height)
{
    std::vector<CPoint> path;
    bool right = true;
    for (int y = 20; y < height - 20; y += 25) {
        for (int step = 0; step * kSegment < width - 40; ++step) {
            int x = 20 + step * kSegment;
            path.emplace_back(right ? x : width - x, y);
        }
        right = !right;
    }
    return path;
}

CRect RefreshRect(CPoint from, CPoint to, int width)
{
    CRect box(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y));
    box.InflateRect(width, width);
    return box;
}

void PenEvents(benchmark::State& state)
{
    platform::HeadlessScreen screen(480, 640);
    g_pSettings = new CSettings;
    CWnd host;
    host.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, CRect(0, kTaskBar, 480, 640), nullptr, 0);
    auto* canvas = new WndDrawPad(nullptr);
    canvas->SelectPenStyle(WndDrawPad::Eraser);
    canvas->Create(nullptr, L"WndDrawPad", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 640 - kTaskBar), &host, 0);
    screen.RunUntilIdle();
    const std::vector<CPoint> path = DragPath(480, 640 - kTaskBar);
    const int width = canvas->CurrentPen()->GetWidth();

    // The baseline's source: a memory bitmap of the canvas's size and depth.
    CDC memoryDC;
    {
        CClientDC windowDC(canvas);
        memoryDC.CreateCompatibleDC(&windowDC);
    }
    CBitmap bitmap;
    bitmap.CreateBitmap(480, 640 - kTaskBar, 1, memoryDC.GetDeviceCaps(BITSPIXEL), nullptr);
    {
        // A bitmap gets its pixel memory when first drawn on; until then a copy from it is a fill.
        // The canvas has been drawn on, so the baseline's bitmap is too.
        CBitmap* shown = memoryDC.SelectObject(&bitmap);
        memoryDC.SetPixel(0, 0, RGB(0, 0, 0));
        memoryDC.SelectObject(shown);
    }

    using Clock = std::chrono::steady_clock;
    double penSeconds = 0;
    double copySeconds = 0;
    std::vector<double> eventSeconds;
    std::vector<double> copySecondsEach;
    eventSeconds.reserve(1 << 20);
    copySecondsEach.reserve(1 << 20);
    std::int64_t events = 0;
    std::int64_t copies = 0;
    HWND hwnd = canvas->GetSafeHwnd();
    auto timed = [&](UINT message, WPARAM flags, CPoint at) {
        auto start = Clock::now();
        ::SendMessageW(hwnd, message, flags, MAKELPARAM(at.x, at.y));
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        eventSeconds.push_back(seconds);
        return seconds;
    };
    for (auto _ : state) {
        double pen = timed(WM_LBUTTONDOWN, MK_LBUTTON, path[0]);
        for (size_t i = 1; i < path.size(); ++i)
            pen += timed(WM_MOUSEMOVE, MK_LBUTTON, path[i]);
        pen += timed(WM_LBUTTONUP, 0, path.back());

        double copy = 0;
        for (size_t i = 1; i < path.size(); ++i) {
            auto start = Clock::now();
            CRect r = RefreshRect(path[i - 1], path[i], width);
            CClientDC windowDC(canvas);
            CBitmap* shown = memoryDC.SelectObject(&bitmap);
            windowDC.BitBlt(r.left, r.top, r.Width(), r.Height(), &memoryDC, r.left, r.top, SRCCOPY);
            memoryDC.SelectObject(shown);
            double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            copySecondsEach.push_back(seconds);
            copy += seconds;
        }

        state.SetIterationTime(pen);
        penSeconds += pen;
        copySeconds += copy;
        events += static_cast<std::int64_t>(path.size()) + 1;
        copies += static_cast<std::int64_t>(path.size()) - 1;
    }
    host.DestroyWindow();

    double perEvent = penSeconds / static_cast<double>(events);
    double perCopy = copySeconds / static_cast<double>(copies);
    state.counters["events_per_s"] = benchmark::Counter(1.0 / perEvent);
    state.counters["us_per_event"] = benchmark::Counter(perEvent * 1e6);
    // The slowest events of both are the machine's doing as much as the program's (interrupts of
    // the virtual machine, another process taking the core): the baseline's own 99.9th percentile
    // shows how much of the tail that is.
    auto percentile = [](std::vector<double>& values, int perMille) {
        std::sort(values.begin(), values.end());
        return values[values.size() * perMille / 1000] * 1e6;
    };
    state.counters["us_p99_event"] = benchmark::Counter(percentile(eventSeconds, 990));
    state.counters["us_p99_9_event"] = benchmark::Counter(percentile(eventSeconds, 999));
    state.counters["us_p99_9_baseline"] = benchmark::Counter(percentile(copySecondsEach, 999));
    state.counters["us_per_baseline_copy"] = benchmark::Counter(perCopy * 1e6);
    state.counters["ratio_to_baseline"] = benchmark::Counter(perEvent / perCopy);
    delete g_pSettings;
    g_pSettings = nullptr;
}

BENCHMARK(PenEvents)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

SCRIVELARK_BENCHMARK_MAIN({"pen events", "PenEvents", "", 4.0, "ratio_to_baseline"})
