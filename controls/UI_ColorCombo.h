// A combo box of named colours, filled with the canvas's eight palette colours; more can be added.
#pragma once

#include <vector>

#include "platform/mfc.h"

class UI_ColorCombo : public CComboBox {
    DECLARE_DYNAMIC(UI_ColorCombo)

public:
    UI_ColorCombo();

    // Takes over the parent's combo box of that id and fills it.
    BOOL AttachToDialog(UINT id, CWnd* parent);
    // Empties the combo box and adds every name in order.
    void Fill();
    // Appends the colour and its name; returns the new number of colours.
    int AddColor(LPCWSTR name, COLORREF color);
    // With a selection, writes its colour to color; returns the selected index or -1.
    int GetSelectedColor(COLORREF& color) const;
    // Selects the first entry of that colour; returns its index or -1 when there is none.
    int SelectColor(COLORREF color);

private:
    std::vector<COLORREF> m_colors;
    std::vector<CString> m_names;
};
