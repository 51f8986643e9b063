// The sheet's second page: the eight palette colours as swatches; tapping one opens the colour
// picker to change it.
#pragma once

#include "controls/UI_ScrollablePropertyPage.h"

class CPropertyColor : public UI_ScrollablePropertyPage {
    DECLARE_DYNAMIC(CPropertyColor)

public:
    CPropertyColor();

    virtual BOOL UpdatePageData(BOOL save);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
    void OnColorButton(UINT id);
    void OnColorPicked();
    DECLARE_MESSAGE_MAP()

private:
    void StoreSettings();

    int m_nEditedColor = 0;
    COLORREF m_crColors[8] = {};
    int m_nKillActiveDepth = 0;
};
