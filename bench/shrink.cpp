// CLDIB::Shrink of a 4000 x 3000 camera-sized picture to 640 x 480 against the same area average
// over the same raw rows written for the compiler to vectorise, run in the same process on the
// same pixels, with the same result. The figure to read is the ratio Shrink /
// RowSumsThenColumnBlocks (the goal: no more than 1).
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/goals.h"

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

// Where each output column's block of source columns begins (and, last, where the final one
// ends), as the area average places them: a source column belongs to the output column that the
// running accumulator points at when it is reached.
std::vector<int> ColumnBlocks()
{
    std::vector<int> start(kNewWidth + 1, kWidth);
    start[0] = 0;
    int accumulator = 0, column = 0;
    for (int x = 0; x < kWidth; ++x) {
        accumulator += kNewWidth;
        if (accumulator >= kWidth) {
            accumulator -= kWidth;
            if (++column < kNewWidth)
                start[column] = x + 1;
        }
    }
    return start;
}

// Bytes may alias anything: without __restrict the compiler would not vectorise the adds.
void AddRow(std::uint32_t* __restrict sum, const std::uint8_t* __restrict row, int count)
{
    for (int i = 0; i < count; ++i)
        sum[i] += row[i];
}

// The anchor: the same area average written for the compiler. The source rows of one output row
// are added into per-channel column sums (a loop it vectorises), and each output pixel then adds
// its block of those sums. Returns the rows of the result, kNewWidth * 3 bytes each.
void RowSumsThenColumnBlocks(const Source& source, const std::vector<int>& blocks, std::vector<std::uint32_t>& sums,
                             std::vector<std::uint8_t>& out)
{
    constexpr int kRowBytes = kWidth * 3;
    std::fill(sums.begin(), sums.end(), 0u);
    int rowAccumulator = 0, outputRow = 0, rowsInBand = 0;
    for (int y = 0; y < kHeight; ++y) {
        AddRow(sums.data(), &source.rows[static_cast<size_t>(y) * source.stride], kRowBytes);
        const std::uint32_t* sum = sums.data();
        ++rowsInBand;
        rowAccumulator += kNewHeight;
        if (rowAccumulator < kHeight)
            continue;
        rowAccumulator -= kHeight;
        std::uint8_t* to = &out[static_cast<size_t>(outputRow) * kNewWidth * 3];
        for (int X = 0; X < kNewWidth; ++X) {
            std::uint32_t b = 0, g = 0, r = 0;
            for (int x = blocks[X]; x < blocks[X + 1]; ++x) {
                b += sum[3 * x];
                g += sum[3 * x + 1];
                r += sum[3 * x + 2];
            }
            const std::uint32_t count = static_cast<std::uint32_t>(rowsInBand * (blocks[X + 1] - blocks[X]));
            to[3 * X] = static_cast<std::uint8_t>(b / count);
            to[3 * X + 1] = static_cast<std::uint8_t>(g / count);
            to[3 * X + 2] = static_cast<std::uint8_t>(r / count);
        }
        std::fill(sums.begin(), sums.end(), 0u);
        rowsInBand = 0;
        ++outputRow;
    }
}

void RowSumsThenColumnBlocks(benchmark::State& state)
{
    Source& source = TheSource();
    const std::vector<int> blocks = ColumnBlocks();
    std::vector<std::uint32_t> sums(static_cast<size_t>(kWidth) * 3);
    std::vector<std::uint8_t> out(static_cast<size_t>(kNewWidth) * 3 * kNewHeight);
    // The anchor must make the program's picture, or the comparison means nothing.
    RowSumsThenColumnBlocks(source, blocks, sums, out);
    std::unique_ptr<CLDIB> small(source.picture.Shrink(kNewWidth, kNewHeight));
    for (int y = 0; small && y < kNewHeight; ++y)
        if (std::memcmp(small->GetScanLine(y), &out[static_cast<size_t>(y) * kNewWidth * 3], kNewWidth * 3) != 0) {
            state.SkipWithError("the anchor's pixels differ from Shrink's");
            return;
        }
    for (auto _ : state) {
        RowSumsThenColumnBlocks(source, blocks, sums, out);
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK(Shrink)->Unit(benchmark::kMillisecond);
BENCHMARK(RowSumsThenColumnBlocks)->Unit(benchmark::kMillisecond);
SCRIVELARK_BENCHMARK_MAIN({"shrink 4000 x 3000 to 640 x 480", "Shrink", "RowSumsThenColumnBlocks", 1.0})
