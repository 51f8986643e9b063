/*
 * Builds the settings sheet from three member pages and lends them one colour picker window, made
 * when first asked for. The free functions start from a page: they look up its parent and act only
 * when that is a CDlgConfig, to show, read or hide the picker. The picker belongs to the sheet's
 * window, so the pointer to it holds for one run only.
 */
#include "app/DlgConfig.h"

#include "controls/WndColorPicker.h"

IMPLEMENT_DYNAMIC(CDlgConfig, CPropertySheet)

namespace {
constexpr UINT kColorPickerId = 1160;
constexpr COLORREF kPickerStartColor = RGB(0xA0, 0xA0, 0xA0);
} // namespace

CDlgConfig::CDlgConfig(LPCTSTR caption, CWnd* parent, UINT firstPage) : CPropertySheet(caption, parent, firstPage)
{
    AddPages();
}

CDlgConfig::CDlgConfig(UINT captionId, CWnd* parent, UINT firstPage) : CPropertySheet(captionId, parent, firstPage)
{
    AddPages();
}

void CDlgConfig::AddPages()
{
    // The sheet has no Apply button: the pages store their values as they are left.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_pColorPicker = nullptr;
    // The order fixes what firstPage means: 0 opens Pen, 1 Color, 2 System.
    AddPage(&m_pagePen);
    AddPage(&m_pageColor);
    AddPage(&m_pageSystem);
}

BOOL CDlgConfig::OnInitDialog()
{
    // A picker of an earlier run went with that run's window.
    m_pColorPicker = nullptr;
    BOOL result = CPropertySheet::OnInitDialog();
    CenterWindow();
    return result;
}

WndColorPicker* CDlgConfig::GetColorPicker()
{
    if (m_pColorPicker)
        return m_pColorPicker;
    CRect client;
    GetClientRect(&client);
    int width = client.Width();
    int height = client.Height();
    // The middle half of the sheet each way: a client area of 240 x 320 gives (60, 80) to (180,
    // 240).
    CRect place(width / 4, height / 4, width / 4 + width / 2, height / 4 + height / 2);
    // The picker deletes itself when the sheet's window takes it away.
    auto* picker = new WndColorPicker;
    if (!picker->Create(kPickerStartColor, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, place, this,
                        kColorPickerId)) {
        // No window has taken ownership here, and m_pColorPicker is still null, so the next call
        // tries again.
        delete picker;
        return nullptr;
    }
    m_pColorPicker = picker;
    m_pColorPicker->SetHideOnKillFocus(true);
    m_pColorPicker->ShowWindow(SW_HIDE);
    return m_pColorPicker;
}

WndColorPicker* SheetColorPicker(CWnd* page)
{
    auto* sheet = dynamic_cast<CDlgConfig*>(page->GetParent());
    return sheet ? sheet->GetColorPicker() : nullptr;
}

void ShowSheetColorPicker(CWnd* page, COLORREF color)
{
    WndColorPicker* picker = SheetColorPicker(page);
    if (!picker)
        return;
    picker->SetColor(color);
    picker->ShowWithHint(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

bool TakePickedColor(CWnd* page, int swatchId, COLORREF* color)
{
    WndColorPicker* picker = SheetColorPicker(page);
    if (!picker)
        return false;
    *color = picker->GetColor();
    if (CWnd* swatch = page->GetDlgItem(swatchId))
        swatch->InvalidateRect(nullptr, TRUE);
    picker->ShowWindow(SW_HIDE);
    return true;
}

void HideSheetColorPicker(CWnd* page)
{
    // Asks for the picker without making one, so leaving a page that never showed it creates no
    // window.
    auto* sheet = dynamic_cast<CDlgConfig*>(page->GetParent());
    WndColorPicker* picker = sheet ? sheet->ColorPickerIfMade() : nullptr;
    if (picker && picker->GetSafeHwnd())
        picker->ShowWindow(SW_HIDE);
}
