// The pixel-font painter: draws text one pixel at a time from a table of fixed-size glyphs, with
// nothing cleared behind it. The library offers it; the program itself draws its texts otherwise.
#pragma once

#include "platform/win32.h"

// Glyph tables of the IBM VGA text-mode fonts of code page 437: 256 glyphs, one byte a row, bit 7
// the leftmost pixel.
extern const unsigned char kVgaFont8x16[256 * 16];
extern const unsigned char kVgaFont8x8[256 * 8];

// Draws every character of text with the glyph of its low byte (glyphHeight bytes from
// table + low byte * glyphHeight): each set bit of the first glyphWidth columns (at most 8)
// becomes one SetPixel at (x + column, y + row); x then moves on by glyphWidth + spacing.
// `reserved` is not read.
void DrawBitmapText(HDC dc, int x, int y, LPCWSTR text, COLORREF color, int spacing, int reserved, int glyphWidth,
                    int glyphHeight, const unsigned char* table);
// The same with the VGA fonts: 8 x 16 and 8 x 8 pixels.
void DrawVgaText8x16(HDC dc, int x, int y, LPCWSTR text, COLORREF color, int spacing, int reserved);
void DrawVgaText8x8(HDC dc, int x, int y, LPCWSTR text, COLORREF color, int spacing, int reserved);
