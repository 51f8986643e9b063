// CListBox and CComboBox: each call is the control's message.
#include "platform/afx_lists.h"

// Gives the standard list box and combo box windows typed methods and stores nothing itself:
// items, text and selection live in the control, so the window has to exist before the other
// calls. Arguments are packed into WPARAM and LPARAM, go through the class's Ask and come back as
// int, with the control's negative error codes passed on unchanged. Item data reads skip Ask to
// keep their full width, and the CString readers share TextOfItem, which asks for the length
// before the text.
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

// Serves both controls, since the caller supplies the message pair; a bad index leaves the string
// empty and reports no error.
void TextOfItem(const CWnd& control, UINT lengthMessage, UINT textMessage, int index, CString& out)
{
    int length = static_cast<int>(control.SendMessage(lengthMessage, static_cast<WPARAM>(index)));
    // LB_ERR and CB_ERR are both -1, so a missing item ends here, before a buffer is sized from
    // it.
    if (length < 0) {
        out.Empty();
        return;
    }
    // The length excludes the terminating null that the control also writes: a 5-character item
    // needs room for 6.
    LPWSTR buffer = out.GetBuffer(length + 1);
    control.SendMessage(textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    out.ReleaseBuffer(length);
}

} // namespace

int CListBox::Ask(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return static_cast<int>(SendMessage(message, wParam, lParam));
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTBOXW, nullptr, dwStyle, rect, pParentWnd, nID);
}

// The caller's buffer must already hold the whole item and its null, because LB_GETTEXT takes no
// size.
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    return Ask(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer));
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    TextOfItem(*this, LB_GETTEXTLEN, LB_GETTEXT, nIndex, rString);
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    return Ask(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem));
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    return Ask(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem));
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return Ask(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind));
}

int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    return Ask(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem));
}

// Sent directly because Ask narrows to int, which would cut a 64-bit pointer stored as item data.
DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return Ask(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData));
}

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return Ask(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

int CComboBox::Ask(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return static_cast<int>(SendMessage(message, wParam, lParam));
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_COMBOBOXW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    return Ask(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    TextOfItem(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex, rString);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    return Ask(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString));
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    return Ask(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString));
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return Ask(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind));
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    return Ask(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString));
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return Ask(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData));
}

void CComboBox::GetDroppedControlRect(LPRECT lprect) const
{
    Ask(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}

// Both positions share one LPARAM, start in the low word and end in the high word, so (0, -1)
// sends 0 and 0xFFFF and selects all the text.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    return Ask(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar));
}
