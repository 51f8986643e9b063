// A solid pen that remembers the style, width and colour it was made with, so the canvas can ask
// its current pen how wide it is and what colour its pen-down dot must be.
#pragma once

#include "platform/mfc.h"

class DrawPadPen : public CPen {
public:
    DrawPadPen(int style, int width, COLORREF color);
    ~DrawPadPen() override;

    int GetWidth() const { return m_nWidth; }
    COLORREF GetColor() const { return m_crColor; }
    // Only the remembered value: the pen keeps drawing in the colour it was created with.
    void SetColor(COLORREF color) { m_crColor = color; }

private:
    [[maybe_unused]] int m_nStyle; // remembered with the width and colour; nothing reads it back
    int m_nWidth;
    COLORREF m_crColor;
};
