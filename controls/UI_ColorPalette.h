// A window holding twelve colours: the canvas's eight and four pale ones. It offers the colours
// and a layout step; it neither paints nor reacts to taps.
#pragma once

#include "platform/mfc.h"

class UI_ColorPalette : public CWnd {
    DECLARE_DYNAMIC(UI_ColorPalette)

public:
    static constexpr int kColorCount = 12;

    UI_ColorPalette();

    // The colour at index, or CLR_INVALID outside 0 .. kColorCount - 1.
    COLORREF GetColor(int index) const;
    // Reads the client rectangle to lay the cells out; the cells are not drawn yet.
    void Layout();

private:
    COLORREF m_colors[kColorCount];
    // Reserved for a selection and a cell size; nothing sets them yet.
    int m_nSelected = -1;
    int m_nCellSize = 0;
};
