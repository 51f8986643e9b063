// New pictures made from a picture: copy, cut-out, area-averaging shrink, quarter turns, and pasting
// one picture's rectangle into another. All of them work on 24-bit rows addressed from the top.
#include <algorithm>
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

// Adds one row of channel bytes into the running column sums: most of a shrink's work. The
// pointers are declared apart (bytes may alias anything) and the loop goes in fixed runs of 64, so
// that the compiler vectorises it at every optimisation level that vectorises at all.
template <typename Sum>
inline __attribute__((always_inline)) void AddRowTo(Sum* __restrict sums, const BYTE* __restrict row, int count)
{
    constexpr int kRun = 64;
    int i = 0;
    for (; i + kRun <= count; i += kRun)
        for (int k = 0; k < kRun; ++k)
            sums[i + k] += row[i + k];
    for (; i < count; ++i)
        sums[i] += row[i];
}

// The same adds in vectors twice as wide, for processors that have them: the sums are the same.
template <typename Sum>
__attribute__((target("avx2"))) void AddRowWide(Sum* __restrict sums, const BYTE* __restrict row, int count)
{
    AddRowTo(sums, row, count);
}

template <typename Sum>
void AddRowNarrow(Sum* __restrict sums, const BYTE* __restrict row, int count)
{
    AddRowTo(sums, row, count);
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

    template <typename Sum>
    BYTE Mean(Sum sum, Sum pixels) const
    {
        if (m_reciprocals.empty())
            return static_cast<BYTE>(sum / pixels);
        return static_cast<BYTE>((static_cast<std::uint64_t>(sum) * m_reciprocals[pixels]) >> 32);
    }

private:
    std::vector<std::uint64_t> m_reciprocals; // by pixel count; empty when blocks are too large
};

// Area-averaging shrink. The source rows of one output row are added channel by channel into
// per-column sums; each output pixel then adds its block of columns from those sums and divides
// by the block's pixel count. The sum types are chosen per picture, as narrow as the largest block
// allows: the narrower the column sums, the less memory the row adds go through.
template <typename ColumnSum, typename Sum>
class BlockShrinker : public RowShrinker {
public:
    BlockShrinker(int width, int height, int newWidth, int newHeight, unsigned long long mostPixels)
        : m_height(height), m_newHeight(newHeight), m_rowBytes(width * kPixelBytes),
          m_blockEnd(static_cast<size_t>(newWidth)), m_columnSums(static_cast<size_t>(m_rowBytes), 0),
          m_divider(mostPixels)
    {
        // The source column each output pixel's block ends before, from the column accumulator
        // rule: column x belongs to output column floor(x * newWidth / width).
        int column = 0;
        long long accumulator = 0;
        for (int x = 0; x < width; ++x) {
            accumulator += newWidth;
            if (accumulator >= width) {
                m_blockEnd[static_cast<size_t>(column)] = x + 1;
                ++column;
                accumulator -= width;
            }
        }
    }

    void AddRow(const BYTE* row, CLDIB& result) override
    {
        m_rowAccumulator += m_newHeight;
        if (m_wide)
            AddRowWide(m_columnSums.data(), row, m_rowBytes);
        else
            AddRowNarrow(m_columnSums.data(), row, m_rowBytes);
        ++m_rowsInBlock;
        if (m_rowAccumulator < m_height)
            return;
        m_rowAccumulator -= m_height;
        BYTE* out = result.GetScanLine(m_outputRow);
        const ColumnSum* sum = m_columnSums.data();
        int blockStart = 0;
        for (int end : m_blockEnd) {
            Sum blue = 0, green = 0, red = 0;
            for (int x = blockStart; x < end; ++x) {
                blue += sum[kPixelBytes * x];
                green += sum[kPixelBytes * x + 1];
                red += sum[kPixelBytes * x + 2];
            }
            const Sum count = static_cast<Sum>(end - blockStart) * static_cast<Sum>(m_rowsInBlock);
            blockStart = end;
            out[0] = m_divider.Mean(blue, count);
            out[1] = m_divider.Mean(green, count);
            out[2] = m_divider.Mean(red, count);
            out += kPixelBytes;
        }
        std::fill(m_columnSums.begin(), m_columnSums.end(), ColumnSum{0});
        m_rowsInBlock = 0;
        ++m_outputRow;
    }

private:
    const int m_height, m_newHeight, m_rowBytes;
    std::vector<int> m_blockEnd;
    std::vector<ColumnSum> m_columnSums;
    const BlockDivider m_divider;
    const bool m_wide = __builtin_cpu_supports("avx2");
    int m_rowsInBlock = 0;
    long long m_rowAccumulator = 0;
    int m_outputRow = 0;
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
    for (int y = 0; y < height; ++y)
        shrinker->AddRow(GetScanLine(y), *result);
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
