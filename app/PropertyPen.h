// The sheet's first page: the widths of the three pens and the eraser, the canvas size, and the
// canvas colour chosen among four colours that the user can change in the colour picker.
#pragma once

#include "controls/UI_ScrollablePropertyPage.h"

class CPropertyPen : public UI_ScrollablePropertyPage {
    DECLARE_DYNAMIC(CPropertyPen)

public:
    CPropertyPen();

    virtual BOOL UpdatePageData(BOOL save);

    // Checks the radio of every canvas colour equal to `color` and unchecks the others.
    void SetCanvasRadio(COLORREF color);
    // The canvas colour of the first checked radio, or canvas colour 0 when none is checked.
    COLORREF GetCanvasRadioColor() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

    void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
    void OnCanvasColorButton(UINT id);
    void OnColorPicked();
    DECLARE_MESSAGE_MAP()

private:
    void StoreSettings();

    int m_nThin = 0;
    int m_nMedium = 0;
    int m_nThick = 0;
    int m_nEraser = 0;
    COLORREF m_crCanvas[4] = {};
    CComboBox m_comboCanvasSize;
    CString m_strCanvasSize;
    CString m_strCanvasSizeText;
    int m_nKillActiveDepth = 0;
    int m_nEditedColor = 0;
};
