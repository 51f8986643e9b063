// Copying the canvas to the screen and filling it, against memcpy and memset over the same pixels,
// and a thick stroke against a naive distance test: the figures to read are the ratios of each
// pair.
#include <algorithm>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/goals.h"

#include "platform/gdi/surface_dc.h"
#include "platform/win32.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;

struct Screen {
    Screen() : pixels(static_cast<size_t>(kWidth) * kHeight)
    {
        surface.width = kWidth;
        surface.height = kHeight;
        surface.stride = kWidth * 4;
        surface.bits = reinterpret_cast<std::uint8_t*>(pixels.data());
        window = platform::CreateSurfaceDC(&surface, POINT{0, 0}, {{0, 0, kWidth, kHeight}});
        memory = CreateCompatibleDC(window);
        canvas = CreateCompatibleBitmap(window, kWidth, kHeight);
        previous = SelectObject(memory, canvas);
        // A bitmap gets its pixel memory when first drawn on, until then a whole fill only changes
        // its one colour and a copy from it is a fill. The canvas being measured has been drawn on.
        SetPixel(memory, 0, 0, RGB(0, 0, 0));
    }
    ~Screen()
    {
        SelectObject(memory, previous);
        DeleteObject(canvas);
        DeleteDC(memory);
        DeleteDC(window);
    }
    std::vector<std::uint32_t> pixels;
    platform::PixelSurface surface;
    HDC window, memory;
    HBITMAP canvas;
    HGDIOBJ previous;
};

void BM_BitBltCanvasToScreen(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) {
        BitBlt(screen.window, 0, 0, kWidth, kHeight, screen.memory, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_BitBltCanvasToScreen);

void BM_BaselineRowCopy(benchmark::State& state)
{
    std::vector<std::uint32_t> source(static_cast<size_t>(kWidth) * kHeight), dest(source.size());
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&dest[static_cast<size_t>(y) * kWidth], &source[static_cast<size_t>(y) * kWidth], kWidth * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_BaselineRowCopy);

void BM_FillCanvas(benchmark::State& state)
{
    Screen screen;
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
    RECT all{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        FillRect(screen.memory, &all, brush);
        benchmark::ClobberMemory();
    }
    DeleteObject(brush);
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_FillCanvas);

void BM_BaselineFill(benchmark::State& state)
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        std::memset(pixels.data(), 0xFF, pixels.size() * sizeof pixels[0]);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_BaselineFill);

// A stroke of short thick segments, as a stylus drag makes them, and the same pixels painted by
// a naive distance test over each segment's box.
void BM_ThickStroke(benchmark::State& state)
{
    Screen screen;
    HPEN pen = CreatePen(PS_SOLID, 4, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(screen.memory, pen);
    for (auto _ : state) {
        MoveToEx(screen.memory, 10, 10, nullptr);
        for (int i = 1; i <= 200; ++i)
            LineTo(screen.memory, 10 + i * 2, 10 + (i * 3) % 300);
        benchmark::ClobberMemory();
    }
    SelectObject(screen.memory, old);
    DeleteObject(pen);
}
BENCHMARK(BM_ThickStroke);

void BM_BaselineThickStroke(benchmark::State& state)
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        int x0 = 10, y0 = 10;
        for (int i = 1; i <= 200; ++i) {
            int x1 = 10 + i * 2, y1 = 10 + (i * 3) % 300;
            double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
            for (int y = std::min(y0, y1) - 2; y <= std::max(y0, y1) + 2; ++y)
                for (int x = std::min(x0, x1) - 2; x <= std::max(x0, x1) + 2; ++x) {
                    double t = length2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0, 1.0) : 0;
                    double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
                    if (ex * ex + ey * ey <= 4 && x >= 0 && y >= 0 && x < kWidth && y < kHeight)
                        pixels[static_cast<size_t>(y) * kWidth + x] = 0x00FF0000u;
                }
            x0 = x1;
            y0 = y1;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineThickStroke);

} // namespace

SCRIVELARK_BENCHMARK_MAIN({"canvas copy to the screen", "BM_BitBltCanvasToScreen", "BM_BaselineRowCopy", 1.5},
                         {"canvas fill", "BM_FillCanvas", "BM_BaselineFill", 1.5},
                         {"thick stroke", "BM_ThickStroke", "BM_BaselineThickStroke", 1.0})
