// The colour picker's repaint of its spectrum and lightness bar, against filling the same screen
// pixels with colours computed beforehand. The picker makes its two bitmaps once, so a repaint is
// a background fill and two copies through the paint DC; the baseline hands the finished colours
// to a DC of the same window (SetDIBitsToDevice), with no conversion and no paint message. The
// figure to read is the ratio of the two.
#include <benchmark/benchmark.h>

#include "bench/support/goals.h"

#include <cstring>
#include <vector>

#include "controls/WndColorPicker.h"
#include "platform/host/headless_screen.h"
#include "platform/screen/host_screen.h"

namespace {

constexpr int kTaskBar = 26;

struct PickerOnScreen {
    PickerOnScreen() : screen(480, 640)
    {
        host.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, CRect(0, kTaskBar, 480, 640), nullptr, 0);
        picker = new WndColorPicker;
        // As the settings sheet makes it: half the sheet, a quarter in.
        picker->Create(RGB(0, 0, 255), WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(120, 153, 360, 460), &host, 1160);
        screen.AdvanceClock(5000); // the hint goes, so that no text is drawn
        screen.RunUntilIdle();
    }
    ~PickerOnScreen() { host.DestroyWindow(); }

    // The two areas on the screen.
    std::vector<CRect> Areas() const
    {
        std::vector<CRect> areas{picker->GetSpectrumRect(), picker->GetBarRect()};
        for (CRect& r : areas)
            picker->ClientToScreen(&r);
        return areas;
    }

    platform::HeadlessScreen screen;
    CWnd host;
    WndColorPicker* picker = nullptr;
};

void BM_PickerPaintsSpectrumAndBar(benchmark::State& state)
{
    PickerOnScreen on;
    CRect spectrum = on.picker->GetSpectrumRect();
    CRect bar = on.picker->GetBarRect();
    std::int64_t pixels = spectrum.Width() * spectrum.Height() + bar.Width() * bar.Height();
    for (auto _ : state) {
        on.picker->InvalidateRect(&spectrum, TRUE);
        on.picker->InvalidateRect(&bar, TRUE);
        on.picker->UpdateWindow();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_PickerPaintsSpectrumAndBar);

void BM_BaselineFillsThePixelsWithPrecomputedColours(benchmark::State& state)
{
    PickerOnScreen on;
    // The colours the picker shows, read once from the screen: one 32-bit DIB per area.
    platform::ScreenPixels surface = platform::GetScreenPixels();
    CRect client[] = {on.picker->GetSpectrumRect(), on.picker->GetBarRect()};
    std::vector<CRect> areas = on.Areas();
    std::vector<std::vector<std::uint32_t>> colours;
    std::int64_t pixels = 0;
    for (const CRect& r : areas) {
        std::vector<std::uint32_t> rows(static_cast<std::size_t>(r.Width()) * r.Height());
        for (int y = 0; y < r.Height(); ++y)
            std::memcpy(&rows[static_cast<std::size_t>(y) * r.Width()],
                        surface.bits + (r.top + y) * surface.stride + r.left * 4,
                        static_cast<std::size_t>(r.Width()) * 4);
        colours.push_back(std::move(rows));
        pixels += r.Width() * r.Height();
    }
    // The same pixels filled through a DC of the picker's window, from the colours as they are.
    for (auto _ : state) {
        CClientDC dc(on.picker);
        for (std::size_t i = 0; i < areas.size(); ++i) {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = client[i].Width();
            info.bmiHeader.biHeight = -client[i].Height(); // top-down
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            ::SetDIBitsToDevice(dc.GetSafeHdc(), client[i].left, client[i].top, static_cast<DWORD>(client[i].Width()),
                                static_cast<DWORD>(client[i].Height()), 0, 0, 0, static_cast<UINT>(client[i].Height()),
                                colours[i].data(), &info, DIB_RGB_COLORS);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_BaselineFillsThePixelsWithPrecomputedColours);

} // namespace

SCRIVELARK_BENCHMARK_MAIN({"colour picker paint", "BM_PickerPaintsSpectrumAndBar", "BM_BaselineFillsThePixelsWithPrecomputedColours", 3.0})
