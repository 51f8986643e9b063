// Small drawing surfaces for the GDI tests: a memory DC with a bitmap of a known format selected,
// read back pixel by pixel.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace gditest {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A DIB section description with room for a colour table or channel masks.
struct DibInfo {
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256]{};
    const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

inline DibInfo MakeDibInfo(int width, int height, int bitsPerPixel)
{
    DibInfo info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height; // positive: bottom-up
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.header.biCompression = BI_RGB;
    return info;
}

// A memory DC with its own bitmap selected, filled with one colour.
class Surface {
public:
    // A device bitmap at the display's depth.
    Surface(int width, int height, COLORREF fill = kWhite)
        : Surface(width, height, CreateBitmap(width, height, 1, 32, nullptr), fill)
    {
    }
    Surface(int width, int height, HBITMAP bitmap, COLORREF fill)
        : width(width), height(height), dc(CreateCompatibleDC(nullptr)), bitmap(bitmap)
    {
        previous = SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~Surface()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void Fill(COLORREF color)
    {
        HBRUSH brush = CreateSolidBrush(color);
        RECT all{0, 0, width, height};
        // Through the DC without its origin and clip, so a test's own settings do not matter.
        int saved = SaveDC(dc);
        SelectClipRgn(dc, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        FillRect(dc, &all, brush);
        RestoreDC(dc, saved);
        DeleteObject(brush);
    }
    COLORREF At(int x, int y) const
    {
        int saved = SaveDC(dc);
        SelectClipRgn(dc, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        COLORREF color = GetPixel(dc, x, y);
        RestoreDC(dc, saved);
        return color;
    }
    // Every pixel as a letter: '.' for `background`, '#' for `ink`, '?' for anything else.
    std::string Picture(COLORREF background, COLORREF ink) const
    {
        std::string text;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                COLORREF c = At(x, y);
                text += c == background ? '.' : c == ink ? '#' : '?';
            }
            text += '\n';
        }
        return text;
    }
    int Count(COLORREF color) const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += At(x, y) == color;
        return n;
    }

    int width;
    int height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous = nullptr;
};

// The picture of a rectangle (right/bottom exclusive) on a width x height grid.
inline std::string RectPicture(int width, int height, RECT r)
{
    std::string text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            text += (x >= r.left && x < r.right && y >= r.top && y < r.bottom) ? '#' : '.';
        text += '\n';
    }
    return text;
}

} // namespace gditest
