// CWnd's dialog side: data exchange through UpdateData, subclassing a control that a dialog
// template made, centring, and the dialog calls with framework strings.
#include <algorithm>
#include <vector>

#include "platform/afx_dialog.h"

// Moves data between a window and its members, and ties existing controls to CWnd objects.
// UpdateData builds a CDataExchange and calls DoDataExchange, whose overrides run the DDX and DDV
// routines; these report failure by throwing, and UpdateData turns that into FALSE. SubclassWindow
// and UnsubclassWindow are a pair that share m_pfnSuper, the procedure to put back.
void CWnd::DoDataExchange(CDataExchange*) {}

// There is no rollback: values exchanged before a failure keep their new contents.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    TRY
    {
        DoDataExchange(&dx);
        return TRUE;
    }
    CATCH(CUserException, e)
    {
        // The routine that failed has told the user and moved the focus.
        e->Delete();
    }
    AND_CATCH_ALL(e)
    {
        // A failure while showing is silent, and only the FALSE result tells of it.
        if (bSaveAndValidate)
            e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
        e->Delete();
    }
    END_CATCH_ALL
    return FALSE;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Refuses a dead window, an object that already has a window, and a window that already has an
    // object.
    if (!::IsWindow(hWnd) || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    // Attached before the procedure changes, so that AfxWndProc can find the object from its first
    // message.
    Attach(hWnd);
    auto proc = reinterpret_cast<WNDPROC>(::GetWindowLongW(hWnd, GWL_WNDPROC));
    // Saving AfxWndProc as its own predecessor would make it call itself without end.
    if (proc != &CWnd::AfxWndProc) {
        m_pfnSuper = proc;
        ::SetWindowLongW(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc));
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent)
        return FALSE;
    HWND control = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return nullptr;
    // The old procedure goes back while m_hWnd is still known, since Detach gives the handle up.
    if (m_pfnSuper)
        ::SetWindowLongW(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    HWND parent = ::GetParent(m_hWnd);
    bool child = (GetStyle() & WS_CHILD) != 0;
    HWND centreOn = pAlternateOwner ? pAlternateOwner->m_hWnd : parent;
    // A child is placed in its parent's client coordinates, so the alternate owner is ignored. A
    // hidden owner leaves the whole screen as the area.
    if (child) {
        ::GetClientRect(parent, &area);
    } else if (centreOn && ::IsWindowVisible(centreOn)) {
        ::GetWindowRect(centreOn, &area);
    }
    RECT mine{};
    ::GetWindowRect(m_hWnd, &mine);
    int width = mine.right - mine.left;
    int height = mine.bottom - mine.top;
    // In an area from 0 to 240, a window 200 wide starts at 20.
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    if (!child) {
        // A top-level window stays on the screen.
        x = std::max(0, std::min(x, ::GetSystemMetrics(SM_CXSCREEN) - width));
        // The outer max wins for a window larger than the screen: height 400 on 320 gives -80,
        // then 0, so its top stays visible.
        y = std::max(0, std::min(y, ::GetSystemMetrics(SM_CYSCREEN) - height));
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing control yields an empty string and 0.
    rString.Empty();
    HWND control = ::GetDlgItem(m_hWnd, nID);
    if (!control)
        return 0;
    std::vector<wchar_t> buffer(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, 0);
    ::GetWindowTextW(control, buffer.data(), static_cast<int>(buffer.size()));
    rString = buffer.data();
    return rString.GetLength();
}
