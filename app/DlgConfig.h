// The settings sheet "Config": the Pen, Color and System pages, and the colour picker that the Pen
// and Color pages share. The pages store their values into the settings record as they are left;
// DoModal returns IDOK when the sheet was closed with OK.
#pragma once

#include "app/PropertyColor.h"
#include "app/PropertyPen.h"
#include "app/PropertySystem.h"
#include "platform/mfc.h"

class WndColorPicker;

class CDlgConfig : public CPropertySheet {
    DECLARE_DYNAMIC(CDlgConfig)

public:
    CDlgConfig(LPCTSTR caption, CWnd* parent, UINT firstPage);
    CDlgConfig(UINT captionId, CWnd* parent, UINT firstPage);

    BOOL OnInitDialog() override;

    // The shared picker, made on the first call as a hidden child of the sheet.
    WndColorPicker* GetColorPicker();
    // The picker when it has been made, else null.
    WndColorPicker* ColorPickerIfMade() const { return m_pColorPicker; }

    CPropertyPen m_pagePen;
    CPropertyColor m_pageColor;
    CPropertySystem m_pageSystem;

private:
    void AddPages();

    WndColorPicker* m_pColorPicker = nullptr;
};

// The colour picker of the sheet that holds `page`, or null when there is none.
WndColorPicker* SheetColorPicker(CWnd* page);
// Sets the sheet's picker to `color` and shows it on top of the sheet; it reports the choice with
// command 1160, which the sheet passes on to the active page.
void ShowSheetColorPicker(CWnd* page, COLORREF color);
// Takes the colour the picker reported into `color`, repaints the page's swatch `swatchId` and
// hides the picker; false when the sheet has no picker.
bool TakePickedColor(CWnd* page, int swatchId, COLORREF* color);
// Hides the sheet's picker, when it has been made, as the page that showed it is left: the picker
// edits a colour of that page, and a choice made over another page would land in that page's colour.
void HideSheetColorPicker(CWnd* page);
