/*
 * Fills a fixed colour table in the constructor and hands out entries by index, checking the range
 * first, so index 12 yields CLR_INVALID instead of a read past the table.
 */
#include "controls/UI_ColorPalette.h"

IMPLEMENT_DYNAMIC(UI_ColorPalette, CWnd)

UI_ColorPalette::UI_ColorPalette()
    : m_colors{RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(0, 0, 255),     RGB(0, 255, 255),
               RGB(255, 0, 255),   RGB(255, 255, 0),   RGB(0, 0, 0),       RGB(255, 255, 255),
               RGB(255, 250, 205), RGB(240, 248, 255), RGB(255, 228, 225), RGB(230, 230, 250)}
{
}

COLORREF UI_ColorPalette::GetColor(int index) const
{
    return index >= 0 && index < kColorCount ? m_colors[index] : CLR_INVALID;
}

void UI_ColorPalette::Layout()
{
    CRect client;
    GetClientRect(&client);
}
