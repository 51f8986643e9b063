/*
 * Creates the GDI pen and remembers its arguments for later queries.
 */
#include "controls/DrawPadPen.h"

DrawPadPen::DrawPadPen(int style, int width, COLORREF color) : m_nStyle(style), m_nWidth(width), m_crColor(color)
{
    CreatePen(style, width, color);
}

DrawPadPen::~DrawPadPen() = default;
