/*
 * Paints text by testing glyph bits from a byte table; the two VGA functions only choose a table
 * and cell size for the shared loop.
 */
#include "controls/BitmapText.h"

void DrawBitmapText(HDC dc, int x, int y, LPCWSTR text, COLORREF color, int spacing, int reserved, int glyphWidth,
                    int glyphHeight, const unsigned char* table)
{
    if (text == nullptr || table == nullptr)
        return;
    // A row is one byte, so a wider glyph still has only 8 columns to test; with width 10 and
    // spacing 1, x still advances by 11.
    int columns = glyphWidth < 8 ? glyphWidth : 8;
    for (const wchar_t* ch = text; *ch; ++ch) {
        const unsigned char* glyph = table + (*ch & 0xFF) * glyphHeight;
        for (int row = 0; row < glyphHeight; ++row) {
            for (int column = 0; column < columns; ++column) {
                if (glyph[row] & (0x80 >> column))
                    SetPixel(dc, x + column, y + row, color);
            }
        }
        x += glyphWidth + spacing;
    }
}

void DrawVgaText8x16(HDC dc, int x, int y, LPCWSTR text, COLORREF color, int spacing, int reserved)
{
    DrawBitmapText(dc, x, y, text, color, spacing, reserved, 8, 16, kVgaFont8x16);
}

void DrawVgaText8x8(HDC dc, int x, int y, LPCWSTR text, COLORREF color, int spacing, int reserved)
{
    DrawBitmapText(dc, x, y, text, color, spacing, reserved, 8, 8, kVgaFont8x8);
}
