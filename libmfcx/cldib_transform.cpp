// New pictures made from a picture: copy, cut-out, area-averaging shrink, quarter turns, and pasting
// one picture's rectangle into another. All of them work on 24-bit rows addressed from the top.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "libmfcx/cldib.h"
#include "libmfcx/cldib_internal.h"

using namespace cldib_detail;

namespace {

constexpr int kPixelBytes = 3;

std::unique_ptr<CLDIB> NewPicture(int width, int height)
{
    std::unique_ptr<CLDIB> picture(new (std::nothrow) CLDIB);
    if (picture == nullptr || !picture->Create(width, height, 24))
        return nullptr;
    return picture;
}

// Adds source rows into the column sums, channel byte by channel byte: the part of a shrink that
// reads the picture. kRows rows (one or two) are added at once, so that the sums are read and written
// once per pair; without kAdd the sums start from the rows instead of what they held, so that no
// pass clears them. The pointers are declared apart (bytes may alias anything) and the loop goes
// in fixed runs of 64, so that the compiler vectorises it at every optimisation level that
// vectorises at all.
template <int kRows, bool kAdd, typename Sum>
inline __attribute__((always_inline)) void AddRowsTo(Sum* __restrict sums, const BYTE* __restrict a,
                                                     const BYTE* __restrict b, int count)
{
    constexpr int kRun = 64;
    int i = 0;
    for (; i + kRun <= count; i += kRun) {
        for (int k = 0; k < kRun; ++k) {
            const Sum rows = kRows == 2 ? static_cast<Sum>(a[i + k] + b[i + k]) : Sum{a[i + k]};
            sums[i + k] = kAdd ? static_cast<Sum>(sums[i + k] + rows) : rows;
        }
    }
    for (; i < count; ++i) {
        const Sum rows = kRows == 2 ? static_cast<Sum>(a[i] + b[i]) : Sum{a[i]};
        sums[i] = kAdd ? static_cast<Sum>(sums[i] + rows) : rows;
    }
}

// Adds `rows` source rows of `count` bytes, each `stride` bytes after the one before, into the
// column sums; with `fresh` the sums start from them.
template <typename Sum>
inline __attribute__((always_inline)) void SumRowsTo(Sum* sums, const BYTE* first, std::ptrdiff_t stride, int rows,
                                                     bool fresh, int count)
{
    int r = 0;
    if (fresh && rows >= 2) {
        AddRowsTo<2, false>(sums, first, first + stride, count);
        r = 2;
    } else if (fresh) {
        AddRowsTo<1, false>(sums, first, first, count);
        r = 1;
    }
    for (; r + 2 <= rows; r += 2)
        AddRowsTo<2, true>(sums, first + r * stride, first + (r + 1) * stride, count);
    if (r < rows)
        AddRowsTo<1, true>(sums, first + r * stride, first + r * stride, count);
}

// The same adds in vectors twice as wide, for processors that have them: the sums are the same.
template <typename Sum>
__attribute__((target("avx2"))) void SumRowsWide(Sum* sums, const BYTE* first, std::ptrdiff_t stride, int rows,
                                                 bool fresh, int count)
{
    SumRowsTo(sums, first, stride, rows, fresh, count);
}

template <typename Sum>
void SumRowsNarrow(Sum* sums, const BYTE* first, std::ptrdiff_t stride, int rows, bool fresh, int count)
{
    SumRowsTo(sums, first, stride, rows, fresh, count);
}

// Divides a block's channel sum by its pixel count. Dividing is most of the cost of averaging
// small blocks, so while the largest block holds at most kMostPixels pixels each count's division
// is a multiplication by its rounded-up reciprocal: for a sum n <= 255 d and the reciprocal
// m = ceil(2^32 / d), floor(n m / 2^32) = floor(n / d) exactly, since n (m d - 2^32) < 255 d^2 <= 2^32.
class BlockDivider {
public:
    static constexpr unsigned long long kMostPixels = 4096;

    explicit BlockDivider(unsigned long long mostPixels)
    {
        if (mostPixels > kMostPixels)
            return;
        m_reciprocals.resize(static_cast<size_t>(mostPixels) + 1);
        for (std::uint64_t d = 1; d <= mostPixels; ++d)
            m_reciprocals[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
    }

    // The table for Mean, read once per row: a byte written through a pointer may alias anything,
    // so a member would be read again after every byte. Null when the blocks are too large.
    const std::uint64_t* Reciprocals() const { return m_reciprocals.empty() ? nullptr : m_reciprocals.data(); }

    template <typename Sum>
    static BYTE Mean(Sum sum, Sum pixels, const std::uint64_t* reciprocals)
    {
        if (reciprocals == nullptr)
            return static_cast<BYTE>(sum / pixels);
        return static_cast<BYTE>((static_cast<std::uint64_t>(sum) * reciprocals[pixels]) >> 32);
    }

private:
    std::vector<std::uint64_t> m_reciprocals; // by pixel count; empty when blocks are too large
};

// Where each output pixel's block ends along one direction: source column (or row) i belongs to
// output column floor(i * newSize / size), so block I ends before ceil((I + 1) * size / newSize).
std::vector<int> BlockEnds(int size, int newSize)
{
    std::vector<int> ends(static_cast<size_t>(newSize));
    for (int i = 0; i < newSize; ++i)
        ends[static_cast<size_t>(i)] = static_cast<int>(((i + 1LL) * size + newSize - 1) / newSize);
    return ends;
}

// Area-averaging shrink. The source rows of one output row are added channel by channel into
// per-column sums; each output pixel then adds its block of columns from those sums and divides
// by the block's pixel count. The sum types are chosen per picture, as narrow as the largest block
// allows: the narrower the column sums, the less memory the row adds go through.
template <typename ColumnSum, typename Sum>
class BlockShrinker : public RowShrinker {
public:
    BlockShrinker(int width, int height, int newWidth, int newHeight, unsigned long long mostPixels)
        : m_newHeight(newHeight),
          m_rowBytes(width * kPixelBytes),
          m_columnEnd(BlockEnds(width, newWidth)),
          m_rowEnd(BlockEnds(height, newHeight)),
          m_columnSums(static_cast<size_t>(m_rowBytes) + 1, 0),
          m_divider(mostPixels),
          m_packed(kPackable && mostPixels * 255 <= UINT16_MAX)
    {
    }

    void AddRow(const BYTE* row, CLDIB& result) override
    {
        if (m_outputRow == m_newHeight)
            return; // every output row is written: a row past the picture's height adds nothing
        m_sumRows(m_columnSums.data(), row, 0, 1, m_rowsInBlock == 0, m_rowBytes);
        ++m_rowsInBlock;
        if (++m_row < m_rowEnd[static_cast<size_t>(m_outputRow)])
            return;
        WriteRow(result.GetScanLine(m_outputRow), m_rowsInBlock, row, 0);
        m_rowsInBlock = 0;
        ++m_outputRow;
    }

    // The output rows are made in the order their source rows lie in memory, and each block's
    // rows are added in that order too, whichever way up the picture is stored: the whole picture
    // is read as one forward stream, which the processor fetches ahead. Read from the top, the
    // rows of a bottom-up picture would walk the memory backwards, which takes about twice as long.
    // While a row of blocks is averaged, which reads only the column sums, the next block's rows
    // are asked for, so that the memory is never idle.
    void ShrinkPicture(const CLDIB& source, CLDIB& result) override
    {
        const bool bottomUp = source.IsBottomUp();
        const std::ptrdiff_t stride = source.GetStride();
        for (int i = 0; i < m_newHeight; ++i) {
            const int Y = bottomUp ? m_newHeight - 1 - i : i;
            const BYTE* lowest = source.GetScanLine(bottomUp ? BlockRowEnd(Y) - 1 : BlockRowStart(Y));
            m_sumRows(m_columnSums.data(), lowest, stride, BlockRows(Y), true, m_rowBytes);
            size_t fetchBytes = 0;
            if (i + 1 < m_newHeight)
                fetchBytes = std::min(static_cast<size_t>(BlockRows(bottomUp ? Y - 1 : Y + 1) * stride), kFetchAhead);
            WriteRow(result.GetScanLine(Y), BlockRows(Y), lowest + BlockRows(Y) * stride, fetchBytes);
        }
    }

private:
    // Packed sums add a pixel's three column sums in one 64-bit add, a channel to each 16 bits:
    // while a block's sum fits in 16 bits no carry crosses into the next channel, and the fourth
    // lane, the next pixel's blue, is dropped.
    static constexpr bool kPackable = sizeof(ColumnSum) == 2 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

    // How much of the next block's rows is asked for ahead: less than the second-level cache of
    // any processor this runs on, so that what is fetched is still there when it is added.
    static constexpr size_t kFetchAhead = size_t{128} << 10;
    static constexpr size_t kCacheLine = 64;

    int BlockRowStart(int Y) const { return Y == 0 ? 0 : m_rowEnd[static_cast<size_t>(Y) - 1]; }
    int BlockRowEnd(int Y) const { return m_rowEnd[static_cast<size_t>(Y)]; }
    int BlockRows(int Y) const { return BlockRowEnd(Y) - BlockRowStart(Y); }

    // Averages each output pixel's block of the column sums, whose rows number `rows`, into `out`,
    // and meanwhile asks for the `fetchBytes` from `fetch` on, spread over the row's pixels.
    void WriteRow(BYTE* out, int rows, const BYTE* fetch, size_t fetchBytes) const
    {
        const size_t fetchEach = (fetchBytes / kCacheLine + m_columnEnd.size()) / m_columnEnd.size() * kCacheLine;
        size_t fetched = 0;
        const ColumnSum* sum = m_columnSums.data();
        const std::uint64_t* reciprocals = m_divider.Reciprocals();
        const bool packed = m_packed;
        int blockStart = 0;
        for (int end : m_columnEnd) {
            const Sum count = static_cast<Sum>(end - blockStart) * static_cast<Sum>(rows);
            Sum blue = 0, green = 0, red = 0;
            if (packed) {
                std::uint64_t lanes = 0;
                for (int x = blockStart; x < end; ++x) {
                    std::uint64_t pixel; // reads one sum past the pixel: the buffer has one to spare
                    std::memcpy(&pixel, sum + kPixelBytes * x, sizeof pixel);
                    lanes += pixel;
                }
                blue = static_cast<Sum>(lanes & 0xFFFF);
                green = static_cast<Sum>(lanes >> 16 & 0xFFFF);
                red = static_cast<Sum>(lanes >> 32 & 0xFFFF);
            } else {
                for (int x = blockStart; x < end; ++x) {
                    blue += sum[kPixelBytes * x];
                    green += sum[kPixelBytes * x + 1];
                    red += sum[kPixelBytes * x + 2];
                }
            }
            blockStart = end;
            for (const size_t until = std::min(fetched + fetchEach, fetchBytes); fetched < until; fetched += kCacheLine)
                __builtin_prefetch(fetch + fetched);
            out[0] = BlockDivider::Mean(blue, count, reciprocals);
            out[1] = BlockDivider::Mean(green, count, reciprocals);
            out[2] = BlockDivider::Mean(red, count, reciprocals);
            out += kPixelBytes;
        }
    }

    using SumRows = void (*)(ColumnSum*, const BYTE*, std::ptrdiff_t, int, bool, int);

    const int m_newHeight, m_rowBytes;
    const std::vector<int> m_columnEnd, m_rowEnd;
    std::vector<ColumnSum> m_columnSums; // a channel byte's sum each, and one to spare
    const BlockDivider m_divider;
    const bool m_packed;
    const SumRows m_sumRows = __builtin_cpu_supports("avx2") ? SumRowsWide<ColumnSum> : SumRowsNarrow<ColumnSum>;
    int m_row = 0, m_rowsInBlock = 0, m_outputRow = 0;
};

} // namespace

namespace cldib_detail {

std::unique_ptr<RowShrinker> RowShrinker::Make(int width, int height, int newWidth, int newHeight)
{
    if (newWidth < 1 || newHeight < 1 || newWidth > width || newHeight > height)
        return nullptr;
    // The largest block spans ceil(width / newWidth) columns and ceil(height / newHeight) rows.
    unsigned long long blockColumns = (static_cast<unsigned long long>(width) + newWidth - 1) / newWidth;
    unsigned long long blockRows = (static_cast<unsigned long long>(height) + newHeight - 1) / newHeight;
    unsigned long long mostPixels = blockColumns * blockRows;
    RowShrinker* shrinker = nullptr;
    if (blockRows * 255 <= UINT16_MAX)
        shrinker = new (std::nothrow)
            BlockShrinker<std::uint16_t, std::uint32_t>(width, height, newWidth, newHeight, mostPixels);
    else if (mostPixels * 255 <= UINT32_MAX)
        shrinker = new (std::nothrow)
            BlockShrinker<std::uint32_t, std::uint32_t>(width, height, newWidth, newHeight, mostPixels);
    else
        shrinker = new (std::nothrow)
            BlockShrinker<std::uint64_t, std::uint64_t>(width, height, newWidth, newHeight, mostPixels);
    return std::unique_ptr<RowShrinker>(shrinker);
}

} // namespace cldib_detail

CLDIB* CLDIB::Clone() const
{
    if (!IsValid() || GetBitCount() != 24)
        return nullptr;
    const auto& header = GetHeader()->bmiHeader;
    std::unique_ptr<CLDIB> copy = NewPicture(header.biWidth, header.biHeight);
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy->GetBits(), GetBits(), GetImageSize());
    return copy.release();
}

CLDIB* CLDIB::Crop(int x, int y, int width, int height) const
{
    if (!IsValid() || GetBitCount() != 24)
        return nullptr;
    std::unique_ptr<CLDIB> cut = NewPicture(width, height);
    if (cut == nullptr)
        return nullptr;
    // Only the part of the rectangle that lies on the source is copied; the rest stays black, so a
    // skin strip smaller than its cells expect is never read beyond its end.
    long long left = std::max<long long>(x, 0);
    long long right = std::min<long long>(static_cast<long long>(x) + width, GetWidth());
    long long top = std::max<long long>(y, 0);
    long long bottom = std::min<long long>(static_cast<long long>(y) + height, GetHeight());
    if (left < right) {
        size_t bytes = static_cast<size_t>(right - left) * kPixelBytes;
        for (long long row = top; row < bottom; ++row) {
            std::memcpy(cut->GetScanLine(static_cast<int>(row - y)) + (left - x) * kPixelBytes,
                        GetScanLine(static_cast<int>(row)) + left * kPixelBytes, bytes);
        }
    }
    return cut.release();
}

bool CLDIB::Paste(int dx, int dy, const CLDIB* source, int sx, int sy, int width, int height)
{
    if (source == nullptr || !IsValid() || !source->IsValid())
        return false;
    // Negative coordinates would address memory before the rows; they fail like a rectangle that
    // sticks out at the far edges.
    if (dx < 0 || dy < 0 || sx < 0 || sy < 0 || width < 0 || height < 0)
        return false;
    if (static_cast<long long>(dx) + width > GetWidth() || static_cast<long long>(dy) + height > GetHeight() ||
        static_cast<long long>(sx) + width > source->GetWidth() ||
        static_cast<long long>(sy) + height > source->GetHeight())
        return false;
    if (GetBitCount() != 24)
        return true;
    size_t bytes = static_cast<size_t>(width) * kPixelBytes;
    bool sourceHasPixels = source->GetBitCount() == 24;
    for (int i = 0; i < height; ++i) {
        BYTE* to = GetScanLine(dy + i) + static_cast<size_t>(dx) * kPixelBytes;
        // A source of another depth reads as black, as its pixels do through GetPixel.
        if (sourceHasPixels)
            std::memmove(to, source->GetScanLine(sy + i) + static_cast<size_t>(sx) * kPixelBytes, bytes);
        else
            std::memset(to, 0, bytes);
    }
    return true;
}

CLDIB* CLDIB::Shrink(int newWidth, int newHeight) const
{
    if (!IsValid() || GetBitCount() != 24)
        return nullptr;
    int width = GetWidth();
    int height = GetHeight();
    if (newWidth > width || newHeight > height)
        return nullptr;
    if (newWidth == width && newHeight == height)
        return Clone();
    if (newWidth < 1 || newHeight < 1)
        return nullptr;
    std::unique_ptr<RowShrinker> shrinker = RowShrinker::Make(width, height, newWidth, newHeight);
    std::unique_ptr<CLDIB> result = NewPicture(newWidth, newHeight);
    if (shrinker == nullptr || result == nullptr)
        return nullptr;
    shrinker->ShrinkPicture(*this, *result);
    return result.release();
}

CLDIB* CLDIB::Rotate(int degrees) const
{
    if (!IsValid() || (degrees != 90 && degrees != -90))
        return nullptr;
    int width = GetWidth();
    int height = GetHeight();
    std::unique_ptr<CLDIB> turned = NewPicture(height, width);
    if (turned == nullptr)
        return nullptr;
    // Other depths read as black: the new picture stays as created.
    if (GetBitCount() != 24)
        return turned.release();
    // Clockwise, (x, y) goes to (height - 1 - y, x); counter-clockwise to (y, width - 1 - x): each
    // source row is a column of the turned picture, whose rows are found once.
    std::vector<BYTE*> rows(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        rows[static_cast<size_t>(x)] = turned->GetScanLine(degrees == 90 ? x : width - 1 - x);
    for (int y = 0; y < height; ++y) {
        const BYTE* from = GetScanLine(y);
        const size_t column = static_cast<size_t>(degrees == 90 ? height - 1 - y : y) * kPixelBytes;
        for (int x = 0; x < width; ++x, from += kPixelBytes) {
            BYTE* to = rows[static_cast<size_t>(x)] + column;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return turned.release();
}

void CLDIB::FlipVertical()
{
    if (!IsValid() || m_pBits == nullptr) {
        CldibAssert(kLineFlipVertical);
        return;
    }
    auto& header = reinterpret_cast<BITMAPINFOHEADER*>(m_pHeader)[0];
    size_t stride = static_cast<size_t>(StrideOf(header.biWidth, header.biBitCount));
    long long rows = RowsOf(header.biHeight);
    std::vector<BYTE> spare(stride);
    for (long long top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        BYTE* a = m_pBits + top * stride;
        BYTE* b = m_pBits + bottom * stride;
        std::memcpy(spare.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, spare.data(), stride);
    }
    header.biHeight = -header.biHeight;
}
