/*
 * Keeps colours and names in two parallel lists and uses the combo box's index to look up the
 * colour. The combo box must therefore keep entries in insertion order; a sorting style would pair
 * names with wrong colours.
 */
#include "controls/UI_ColorCombo.h"

IMPLEMENT_DYNAMIC(UI_ColorCombo, CComboBox)

UI_ColorCombo::UI_ColorCombo()
    : m_colors{RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255), RGB(0, 255, 255),
               RGB(255, 0, 255), RGB(255, 255, 0), RGB(0, 0, 0),   RGB(255, 255, 255)},
      m_names{L"Red", L"Green", L"Blue", L"Cyan", L"Magenta", L"Yellow", L"Black", L"White"}
{
}

BOOL UI_ColorCombo::AttachToDialog(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    Fill();
    return TRUE;
}

void UI_ColorCombo::Fill()
{
    ResetContent();
    for (const CString& name : m_names)
        AddString(name);
}

int UI_ColorCombo::AddColor(LPCWSTR name, COLORREF color)
{
    m_colors.push_back(color);
    m_names.emplace_back(name);
    // Before the window is attached only the lists grow; Fill adds the name later.
    if (m_hWnd)
        AddString(name);
    return static_cast<int>(m_colors.size());
}

int UI_ColorCombo::GetSelectedColor(COLORREF& color) const
{
    int selected = GetCurSel();
    // Without a valid selection, color keeps its value.
    if (selected < 0 || selected >= static_cast<int>(m_colors.size()))
        return -1;
    color = m_colors[selected];
    return selected;
}

int UI_ColorCombo::SelectColor(COLORREF color)
{
    for (size_t i = 0; i < m_colors.size(); ++i) {
        if (m_colors[i] == color) {
            SetCurSel(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    // The current selection stays as it was.
    return -1;
}
