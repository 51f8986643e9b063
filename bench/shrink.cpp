// CLDIB::Shrink of a 4000 x 3000 camera-sized picture to 640 x 480 against a straightforward
// area-average loop over the same raw rows, run in the same process on the same pixels. The figure
// to read is the ratio Shrink / RawAreaAverage (the goal: no more than 1).
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "libmfcx/cldib.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kNewWidth = 640, kNewHeight = 480;

struct Source {
    CLDIB picture;
    std::vector<std::uint8_t> rows; // the same pixels, top row first, kWidth * 3 bytes per row
    int stride = 0;

    Source()
    {
        picture.Create(kWidth, kHeight, 24);
        stride = picture.GetStride();
        rows.resize(static_cast<size_t>(stride) * kHeight);
        std::uint32_t noiseState = 2026;
        for (int y = 0; y < kHeight; ++y) {
            BYTE* row = picture.GetScanLine(y);
            for (int x = 0; x < kWidth * 3; ++x) {
                noiseState = noiseState * 1664525u + 1013904223u;
                row[x] = static_cast<BYTE>((x / 3 + y + (noiseState >> 29)) & 0xFF);
            }
            std::memcpy(&rows[static_cast<size_t>(y) * stride], row, static_cast<size_t>(stride));
        }
    }
};

Source& TheSource()
{
    static Source source;
    return source;
}

void Shrink(benchmark::State& state)
{
    Source& source = TheSource();
    for (auto _ : state) {
        std::unique_ptr<CLDIB> small(source.picture.Shrink(kNewWidth, kNewHeight));
        benchmark::DoNotOptimize(small.get());
    }
}

// The textbook loop: per source pixel, find its output column by the running accumulator, add its
// channels, and emit an output row whenever the row accumulator wraps.
void RawAreaAverage(benchmark::State& state)
{
    Source& source = TheSource();
    const int outStride = (kNewWidth * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> out(static_cast<size_t>(outStride) * kNewHeight);
    std::vector<std::uint32_t> sums(static_cast<size_t>(kNewWidth) * 4);
    for (auto _ : state) {
        std::fill(sums.begin(), sums.end(), 0u);
        int rowAccumulator = 0, outputRow = 0;
        for (int y = 0; y < kHeight; ++y) {
            rowAccumulator += kNewHeight;
            const std::uint8_t* pixel = &source.rows[static_cast<size_t>(y) * source.stride];
            int columnAccumulator = 0, k = 0;
            for (int x = 0; x < kWidth; ++x, pixel += 3) {
                columnAccumulator += kNewWidth;
                std::uint32_t* entry = &sums[static_cast<size_t>(k) * 4];
                entry[0] += pixel[0];
                entry[1] += pixel[1];
                entry[2] += pixel[2];
                entry[3] += 1;
                if (columnAccumulator >= kWidth) {
                    ++k;
                    columnAccumulator -= kWidth;
                }
            }
            if (rowAccumulator >= kHeight) {
                rowAccumulator -= kHeight;
                std::uint8_t* to = &out[static_cast<size_t>(outputRow) * outStride];
                for (int X = 0; X < kNewWidth; ++X) {
                    std::uint32_t* entry = &sums[static_cast<size_t>(X) * 4];
                    to[3 * X + 0] = static_cast<std::uint8_t>(entry[0] / entry[3]);
                    to[3 * X + 1] = static_cast<std::uint8_t>(entry[1] / entry[3]);
                    to[3 * X + 2] = static_cast<std::uint8_t>(entry[2] / entry[3]);
                    entry[0] = entry[1] = entry[2] = entry[3] = 0;
                }
                ++outputRow;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK(Shrink)->Unit(benchmark::kMillisecond);
BENCHMARK(RawAreaAverage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
