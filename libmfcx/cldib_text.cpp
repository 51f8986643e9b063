// Text written onto 24-bit pictures with bitmap fonts: the built-in 6 x 6 font or one the caller
// gives, glyph rows one byte each, bit 0x80 >> k for column k.
#include <cmath>
#include <cwchar>

#include "libmfcx/cldib.h"
#include "libmfcx/font6x6.h"
#include "platform/win32_gdi.h"

namespace {

// A character picks its glyph by its low byte; codes below the first glyph use the space.
const unsigned char* GlyphOf(wchar_t character, int glyphHeight, const unsigned char* font)
{
    int code = static_cast<int>(static_cast<unsigned int>(character) & 0xFF);
    int index = code < kFont6x6FirstCode ? 0 : code - kFont6x6FirstCode;
    return font + static_cast<size_t>(index) * static_cast<size_t>(glyphHeight);
}

// Calls paint(px, py) for every set pixel of every glyph of the text that lies on the picture, and
// gives the last call's result, or the text's length when no pixel was painted. Pixels off the
// picture are skipped, so a text running past an edge cannot write outside the pixel memory.
template <typename Paint>
int ForEachGlyphPixel(const CLDIB& picture, int x, int y, const wchar_t* text, int spacing, int glyphWidth,
                      int glyphHeight, const unsigned char* font, Paint paint)
{
    if (text == nullptr)
        return 0;
    int length = static_cast<int>(std::wcslen(text));
    if (font == nullptr || glyphWidth < 1 || glyphHeight < 1)
        return length;
    int columns = glyphWidth < 8 ? glyphWidth : 8;
    int result = length;
    for (const wchar_t* character = text; *character != L'\0'; ++character) {
        const unsigned char* glyph = GlyphOf(*character, glyphHeight, font);
        for (int row = 0; row < glyphHeight; ++row) {
            for (int column = 0; column < columns; ++column) {
                if ((glyph[row] & (0x80 >> column)) == 0)
                    continue;
                long long px = static_cast<long long>(x) + column;
                long long py = static_cast<long long>(y) + row;
                if (px < INT32_MIN || px > INT32_MAX || !picture.IsInside(static_cast<int>(px), static_cast<int>(py)))
                    continue;
                result = paint(static_cast<int>(px), static_cast<int>(py));
            }
        }
        x = static_cast<int>(static_cast<long long>(x) + glyphWidth + spacing);
    }
    return result;
}

} // namespace

int CLDIB::DrawText6x6(int x, int y, const wchar_t* text, COLORREF colour, int spacing, DWORD rop)
{
    return DrawTextFont(x, y, text, colour, spacing, rop, kFont6x6Size, kFont6x6Size, Font6x6);
}

int CLDIB::DrawTextFont(int x, int y, const wchar_t* text, COLORREF colour, int spacing, DWORD rop, int glyphWidth,
                        int glyphHeight, const unsigned char* font)
{
    // Only a plain copy is drawn; any other raster operation leaves the picture as it is.
    if (rop != SRCCOPY)
        return text == nullptr ? 0 : static_cast<int>(std::wcslen(text));
    int r = GetRValue(colour);
    int g = GetGValue(colour);
    int b = GetBValue(colour);
    return ForEachGlyphPixel(*this, x, y, text, spacing, glyphWidth, glyphHeight, font,
                             [&](int px, int py) { return SetPixelRGB(px, py, r, g, b); });
}

int CLDIB::DrawTextGamma(int x, int y, const wchar_t* text, int spacing, double gamma, int, int, int glyphWidth,
                         int glyphHeight, const unsigned char* font)
{
    // A gamma below 0 (or not a number) would give values no byte can hold; they are held to 0..255
    // instead of being cut to their low byte.
    auto adjust = [gamma](int channel) {
        double value = 255.0 * std::pow(channel / 255.0, gamma);
        if (!(value >= 0.0))
            return 0;
        return value >= 255.0 ? 255 : static_cast<int>(value);
    };
    return ForEachGlyphPixel(*this, x, y, text, spacing, glyphWidth, glyphHeight, font, [&](int px, int py) {
        int r = 0, g = 0, b = 0;
        GetPixelRGB(px, py, &r, &g, &b);
        return SetPixelRGB(px, py, adjust(r), adjust(g), adjust(b));
    });
}
