// Conversions between pictures and the platform's device bitmaps, the popularity palette and drawing
// a picture into a device context.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "libmfcx/cldib.h"
#include "libmfcx/cldib_internal.h"
#include "platform/scoped_hdc_state.h"
#include "platform/win32_gdi.h"
#include "platform/win32_window.h"

using namespace cldib_detail;

namespace {

constexpr int kPaletteSize = 256;
constexpr int kBins = 65536;

struct Bin {
    WORD index;
    WORD count;
};

// One bin per 16-bit colour: 5 bits of red, 6 of green, 5 of blue.
inline int BinOf(int red, int green, int blue) { return (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3); }

// Counts pixels per bin. A picture with far fewer pixels than bins keeps its pixels' bins and sorts
// them, so that a small picture costs little; a larger one counts in a table of every bin. Both
// give the same counts, which stop at 65535.
class BinCounter {
public:
    explicit BinCounter(std::size_t pixels) : m_dense(pixels >= kBins / 4)
    {
        if (m_dense)
            m_counts.assign(kBins, 0);
        else
            m_seen.reserve(pixels);
    }

    void Count(int bin)
    {
        if (!m_dense)
            m_seen.push_back(static_cast<WORD>(bin));
        else if (m_counts[static_cast<size_t>(bin)] != 0xFFFF)
            ++m_counts[static_cast<size_t>(bin)];
    }

    // The bins that hold pixels, in bin order.
    std::vector<Bin> Used()
    {
        std::vector<Bin> used;
        if (m_dense) {
            for (int i = 0; i < kBins; ++i)
                if (m_counts[static_cast<size_t>(i)] != 0)
                    used.push_back(Bin{static_cast<WORD>(i), m_counts[static_cast<size_t>(i)]});
            return used;
        }
        std::sort(m_seen.begin(), m_seen.end());
        for (size_t i = 0; i < m_seen.size();) {
            size_t end = i;
            while (end < m_seen.size() && m_seen[end] == m_seen[i])
                ++end;
            used.push_back(Bin{m_seen[i], static_cast<WORD>(end - i)});
            i = end;
        }
        return used;
    }

private:
    bool m_dense;
    std::vector<WORD> m_counts;
    std::vector<WORD> m_seen;
};

// A channel mask reduced to what the palette needs: where its lowest bit is and how many bits it
// keeps (at most 8). False when the set bits are not one unbroken run.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    int bits = 0;

    bool Init(DWORD value)
    {
        if (value == 0)
            return false;
        int low = 0;
        while ((value & (DWORD{1} << low)) == 0)
            ++low;
        DWORD run = value >> low;
        if ((run & (run + 1)) != 0)
            return false;
        int count = 0;
        while (count < 32 && (run & (DWORD{1} << count)) != 0)
            ++count;
        // Keep the 8 highest bits of a wider mask.
        if (count > 8) {
            low += count - 8;
            count = 8;
        }
        mask = ((DWORD{1} << count) - 1) << low;
        shift = low;
        bits = count;
        return true;
    }

    int Value(DWORD pixel) const { return static_cast<int>(((pixel & mask) >> shift) << (8 - bits)); }
};

HPALETTE PaletteFromEntries(const PALETTEENTRY* entries, int count)
{
    size_t bytes = sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(count);
    // A zero-filled temporary block, freed as soon as the palette is made.
    auto* logical = static_cast<LOGPALETTE*>(std::calloc(1, bytes));
    if (logical == nullptr)
        return nullptr;
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(count);
    std::memcpy(logical->palPalEntry, entries, sizeof(PALETTEENTRY) * static_cast<size_t>(count));
    HPALETTE palette = ::CreatePalette(logical);
    std::free(logical);
    return palette;
}

HPALETTE PopularityPalette(BinCounter& counter)
{
    // Largest counts first; equal counts by bin so that the same picture always gives the same
    // palette. Only the first 256 places of the order are used, so only they are sorted; when
    // fewer bins hold pixels, the empty bins follow in bin order.
    std::vector<Bin> used = counter.Used();
    size_t ranked = std::min(used.size(), static_cast<size_t>(kPaletteSize));
    std::partial_sort(
        used.begin(), used.begin() + static_cast<std::ptrdiff_t>(ranked), used.end(),
        [](const Bin& a, const Bin& b) { return a.count != b.count ? a.count > b.count : a.index < b.index; });
    std::vector<bool> taken(kBins, false);
    for (size_t i = 0; i < ranked; ++i)
        taken[used[i].index] = true;
    PALETTEENTRY entries[kPaletteSize];
    int nextEmpty = 0;
    for (int i = 0; i < kPaletteSize; ++i) {
        int index;
        if (static_cast<size_t>(i) < ranked) {
            index = used[static_cast<size_t>(i)].index;
        } else {
            while (taken[static_cast<size_t>(nextEmpty)])
                ++nextEmpty;
            index = nextEmpty++;
        }
        entries[i].peRed = static_cast<BYTE>((index >> 11) << 3);
        entries[i].peGreen = static_cast<BYTE>(((index >> 5) & 63) << 2);
        entries[i].peBlue = static_cast<BYTE>((index & 31) << 3);
        entries[i].peFlags = 0;
    }
    return PaletteFromEntries(entries, kPaletteSize);
}

} // namespace

HPALETTE CLDIB::CreatePalette() const
{
    if (!IsValid())
        return nullptr;
    const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(m_pHeader);
    int bitCount = header.biBitCount;
    if (bitCount < 16) {
        if (m_pColorTable == nullptr)
            return nullptr;
        // A table loaded from a file may be shorter than the depth allows.
        int count = std::min(1 << bitCount, FileTableEntries(header));
        std::vector<PALETTEENTRY> entries(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            entries[static_cast<size_t>(i)] = {m_pColorTable[i].rgbRed, m_pColorTable[i].rgbGreen,
                                               m_pColorTable[i].rgbBlue, 0};
        return PaletteFromEntries(entries.data(), count);
    }
    if (bitCount != 16 && bitCount != 24 && bitCount != 32)
        return nullptr;

    int width = header.biWidth;
    int rows = GetHeight();
    if (bitCount == 24) {
        BinCounter bins(static_cast<size_t>(width) * static_cast<size_t>(rows));
        for (int y = 0; y < rows; ++y) {
            const BYTE* pixel = GetScanLine(y);
            for (int x = 0; x < width; ++x, pixel += 3)
                bins.Count(BinOf(pixel[2], pixel[1], pixel[0]));
        }
        return PopularityPalette(bins);
    }

    DWORD masks[3];
    if (header.biCompression != BI_RGB) {
        if (m_pColorTable == nullptr)
            return nullptr;
        std::memcpy(masks, m_pColorTable, sizeof masks);
    } else if (bitCount == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }
    Channel red, green, blue;
    if (!red.Init(masks[0]) || !green.Init(masks[1]) || !blue.Init(masks[2]))
        return nullptr;
    int stride = GetStride();
    // Rows as they lie in memory; a 16-bit row of odd width is counted with its padding pixel.
    int perRow = bitCount == 16 ? stride / 2 : width;
    BinCounter bins(static_cast<size_t>(perRow) * static_cast<size_t>(rows));
    for (int y = 0; y < rows; ++y) {
        const BYTE* row = m_pBits + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < perRow; ++x) {
            DWORD pixel = bitCount == 16 ? DWORD{row[2 * x]} | DWORD{row[2 * x + 1]} << 8
                                         : DWORD{row[4 * x]} | DWORD{row[4 * x + 1]} << 8 |
                    DWORD{row[4 * x + 2]} << 16 | DWORD{row[4 * x + 3]} << 24;
            bins.Count(BinOf(red.Value(pixel), green.Value(pixel), blue.Value(pixel)));
        }
    }
    return PopularityPalette(bins);
}

HBITMAP CLDIB::CreateDDB(HDC dc, BOOL useDefaultPalette) const
{
    if (!IsValid() || m_pBits == nullptr)
        return nullptr;
    HPALETTE made = useDefaultPalette ? nullptr : CreatePalette();
    HPALETTE palette = made != nullptr ? made : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));

    int width = GetWidth();
    int rows = GetHeight();
    HBITMAP bitmap = CreateBitmap(width, rows, 1, GetBitCount(), nullptr);
    if (bitmap != nullptr) {
        // The previous bitmap and palette go back when the saved state does.
        platform::ScopedHDCState keep(dc);
        SelectObject(dc, bitmap);
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(rows), 0, 0, 0,
                          static_cast<UINT>(rows), m_pBits, reinterpret_cast<const BITMAPINFO*>(m_pHeader),
                          DIB_RGB_COLORS);
    }
    if (made != nullptr)
        DeleteObject(made);
    return bitmap;
}

BOOL CLDIB::FromBitmap(HBITMAP bitmap, HPALETTE palette)
{
    Free();
    if (palette == nullptr)
        palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    BITMAP description;
    if (GetObjectW(bitmap, sizeof description, &description) == 0)
        return FALSE;
    int rows = description.bmHeight < 0 ? -description.bmHeight : description.bmHeight;
    if (!Create(description.bmWidth, rows, 24))
        return FALSE;

    HDC screen = GetDC(nullptr);
    BOOL result = FALSE;
    {
        platform::ScopedHDCState keepScreen(screen);
        SelectPalette(screen, palette, FALSE);
        RealizePalette(screen);
        HDC from = CreateCompatibleDC(screen);
        HDC to = CreateCompatibleDC(screen);
        if (from != nullptr && to != nullptr) {
            platform::ScopedHDCState keepFrom(from);
            platform::ScopedHDCState keepTo(to);
            SelectPalette(from, palette, FALSE);
            RealizePalette(from);
            SelectPalette(to, palette, FALSE);
            RealizePalette(to);
            // Success only when both bitmaps were taken and the copy was made; a bitmap another
            // device context holds cannot be selected, and the picture then stays black.
            if (SelectObject(from, bitmap) != nullptr && SelectObject(to, m_hSection) != nullptr)
                result = BitBlt(to, 0, 0, description.bmWidth, rows, from, 0, 0, SRCCOPY) ? TRUE : FALSE;
        }
        if (from != nullptr)
            DeleteDC(from);
        if (to != nullptr)
            DeleteDC(to);
    }
    ReleaseDC(nullptr, screen);
    return result;
}

int CLDIB::Draw(HDC dc, const RECT* destination, const RECT* source) const
{
    if (!IsValid()) {
        CldibAssert(kLineDrawEmpty);
        return 0;
    }
    HPALETTE palette = CreatePalette();
    if (palette == nullptr) {
        CldibAssert(kLineDrawNoPalette);
        return 0;
    }
    HPALETTE oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    SetStretchBltMode(dc, COLORONCOLOR);

    int width = GetWidth();
    int rows = GetHeight();
    // Right and bottom are exclusive: the whole picture is (0, 0, width, rows).
    RECT whole = {0, 0, width, rows};
    const RECT& to = destination != nullptr ? *destination : whole;
    const RECT& from = source != nullptr ? *source : whole;
    int toWidth = to.right - to.left, toHeight = to.bottom - to.top;
    int fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(m_pHeader);
    // The DIB calls count source rows from the picture's first row in memory: the bottom row of a
    // bottom-up picture, the top row of a top-down one. The source rectangle is meant from the top.
    int sourceY = IsBottomUp() ? rows - from.bottom : from.top;
    int result;
    if (toWidth == fromWidth && toHeight == fromHeight) {
        result = SetDIBitsToDevice(dc, to.left, to.top, static_cast<DWORD>(toWidth), static_cast<DWORD>(toHeight),
                                   from.left, sourceY, 0, static_cast<UINT>(rows), m_pBits, info, DIB_RGB_COLORS);
    } else {
        result = StretchDIBits(dc, to.left, to.top, toWidth, toHeight, from.left, sourceY, fromWidth, fromHeight,
                               m_pBits, info, DIB_RGB_COLORS, SRCCOPY);
    }
    SelectPalette(dc, oldPalette, TRUE);
    DeleteObject(palette);
    return result;
}
