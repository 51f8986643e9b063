// CLDIB::Shrink of a 4000 x 3000 camera-sized picture to 640 x 480 against the same area average
// written plainly for the compiler to vectorise (RowSumsThenColumnBlocks), in the same process on
// the same pixels, with the same result. The figure to read is the ratio Shrink /
// RowSumsThenColumnBlocks (the goal: no more than 1).
//
// Both sides read the picture's own 36 MB of rows, in the order they lie in memory, so the ratio
// is the arithmetic and the waits on memory alone, not which pages or which direction a side got.
// They run in turns, one call each per round, each timed in the thread's processor time, and the
// figure is the median of the rounds' ratios: a neighbour's build that slows the memory for a
// while weighs on both sides of a round alike. Counted with callgrind, Shrink runs about 3.0
// instructions per source pixel (the row adds 1.0, the blocks' averages, with the next block's
// rows asked for meanwhile, 2.0), the anchor 8.7 (6.8 without the byte-by-byte count of its
// clearing of the column sums). With cachegrind both miss the last-level cache once per 64 bytes
// of the picture; the anchor's 32-bit column sums also miss the first-level one about five times
// as often. On two cores of an 8-core machine whose other cores build, twenty runs of this
// benchmark gave 0.33 to 0.36 (Shrink about 2.5 ms, the anchor 7.2 ms). Before, when Shrink read
// a bottom-up picture from the top row, backwards through memory, cleared its sums in a pass of
// their own, added one row at a time, averaged a channel at a time and left the memory idle
// meanwhile (4.9 instructions per source pixel), it gave 0.74 to 0.95 under the same load, and
// 1.02 to 1.05 beside other builds: it waited on memory where the anchor computed. The goal stays
// at 1: the program's shrink is to be no slower than the plain loop, whatever the load.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/goals.h"
#include "bench/support/in_turns.h"

#include "libmfcx/cldib.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kNewWidth = 640, kNewHeight = 480;
constexpr int kRowBytes = kWidth * 3, kNewRowBytes = kNewWidth * 3;

// The source: a bottom-up picture, as Create, the BMP reader and the turns make them, of noisy
// gradients. Both sides read these very pixels.
CLDIB& ThePicture()
{
    static CLDIB* picture = [] {
        auto* made = new CLDIB;
        made->Create(kWidth, kHeight, 24);
        std::uint32_t noiseState = 2026;
        for (int y = 0; y < kHeight; ++y) {
            BYTE* row = made->GetScanLine(y);
            for (int x = 0; x < kRowBytes; ++x) {
                noiseState = noiseState * 1664525u + 1013904223u;
                row[x] = static_cast<BYTE>((x / 3 + y + (noiseState >> 29)) & 0xFF);
            }
        }
        return made;
    }();
    return *picture;
}

// Where each output block of `size` source columns (or rows) begins, and, last, where the final
// one ends, as the area average places them: a source column belongs to the output column that
// the running accumulator points at when it is reached.
std::vector<int> BlockStarts(int size, int newSize)
{
    std::vector<int> start(static_cast<size_t>(newSize) + 1, size);
    start[0] = 0;
    int accumulator = 0, block = 0;
    for (int i = 0; i < size; ++i) {
        accumulator += newSize;
        if (accumulator >= size) {
            accumulator -= size;
            if (++block < newSize)
                start[static_cast<size_t>(block)] = i + 1;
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
// its block of those sums. It reads the picture's rows in the order they lie in memory, from the
// bottom row up, as Shrink does: both sides ask the same of the memory. Writes the result's rows
// bottom-up as well, kNewRowBytes each.
struct Anchor {
    const std::vector<int> columns = BlockStarts(kWidth, kNewWidth);
    const std::vector<int> rows = BlockStarts(kHeight, kNewHeight);
    std::vector<std::uint32_t> sums = std::vector<std::uint32_t>(kRowBytes);
    std::vector<std::uint8_t> out = std::vector<std::uint8_t>(static_cast<size_t>(kNewRowBytes) * kNewHeight);

    void Run(const CLDIB& picture)
    {
        const std::uint8_t* bits = picture.GetBits();
        const size_t stride = static_cast<size_t>(picture.GetStride());
        std::uint8_t* to = out.data();
        for (int Y = kNewHeight - 1; Y >= 0; --Y, to += kNewRowBytes) {
            std::fill(sums.begin(), sums.end(), 0u);
            for (int y = rows[Y + 1] - 1; y >= rows[Y]; --y)
                AddRow(sums.data(), bits + static_cast<size_t>(kHeight - 1 - y) * stride, kRowBytes);
            const int rowsInBand = rows[Y + 1] - rows[Y];
            const std::uint32_t* sum = sums.data();
            for (int X = 0; X < kNewWidth; ++X) {
                std::uint32_t b = 0, g = 0, r = 0;
                for (int x = columns[X]; x < columns[X + 1]; ++x) {
                    b += sum[3 * x];
                    g += sum[3 * x + 1];
                    r += sum[3 * x + 2];
                }
                const std::uint32_t count = static_cast<std::uint32_t>(rowsInBand * (columns[X + 1] - columns[X]));
                to[3 * X] = static_cast<std::uint8_t>(b / count);
                to[3 * X + 1] = static_cast<std::uint8_t>(g / count);
                to[3 * X + 2] = static_cast<std::uint8_t>(r / count);
            }
        }
    }

    // The anchor must make the program's picture, or the comparison means nothing.
    bool Matches(const CLDIB& small) const
    {
        for (int y = 0; y < kNewHeight; ++y)
            if (std::memcmp(small.GetScanLine(y), &out[static_cast<size_t>(kNewHeight - 1 - y) * kNewRowBytes],
                            kNewRowBytes) != 0)
                return false;
        return true;
    }
};

// Each iteration is one round (bench/support/in_turns.h): Shrink once and the anchor once, on the
// same source pixels, each writing into memory it has used before (Shrink's picture comes from the
// blocks the pixel memory keeps).
void ShrinkAndRowSumsInTurns(benchmark::State& state)
{
    const CLDIB& picture = ThePicture();
    Anchor anchor;
    anchor.Run(picture);
    std::unique_ptr<CLDIB> small(picture.Shrink(kNewWidth, kNewHeight));
    if (!small || !anchor.Matches(*small)) {
        state.SkipWithError("the anchor's pixels differ from Shrink's");
        return;
    }
    small.reset();
    bench::RunInTurns(
        state, "Shrink",
        [&] {
            small.reset(picture.Shrink(kNewWidth, kNewHeight));
            benchmark::DoNotOptimize(small.get());
            const bool made = small != nullptr;
            small.reset(); // giving the picture back is part of the call's cost
            return made;
        },
        "RowSumsThenColumnBlocks",
        [&] {
            anchor.Run(picture);
            benchmark::DoNotOptimize(anchor.out.data());
            return true;
        });
}

} // namespace

BENCHMARK(ShrinkAndRowSumsInTurns)->Unit(benchmark::kMillisecond);
SCRIVELARK_BENCHMARK_MAIN({"shrink 4000 x 3000 to 640 x 480", "ShrinkAndRowSumsInTurns", "", 1.0, "ratio"})
