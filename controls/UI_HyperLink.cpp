/*
 * Stores one string at creation and uses it both as the label that OnPaint draws and as the target
 * that OnLButtonDown gives to the shell. Painting measures the text first, so the coloured box
 * fits it whatever the window's size.
 */
#include "controls/UI_HyperLink.h"

#include <cstring>

BEGIN_MESSAGE_MAP(UI_HyperLink, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

UI_HyperLink::UI_HyperLink() = default;

UI_HyperLink::~UI_HyperLink() { m_strText.Empty(); }

BOOL UI_HyperLink::Create(LPCWSTR text, COLORREF textColor, COLORREF boxColor, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id)
{
    m_crText = textColor;
    m_crBox = boxColor;
    m_strText = text;
    return CWnd::Create(nullptr, text, style, rect, parent, id);
}

void UI_HyperLink::OnPaint()
{
    CPaintDC dc(this);
    dc.FillSolidRect(&dc.m_ps.rcPaint, ::GetSysColor(COLOR_WINDOW));

    CFont font;
    // Eight points in pixels, negative to ask for character height: at 96 dots per inch, -8 * 96 /
    // 72 gives -10.
    font.CreateFont(-8 * dc.GetDeviceCaps(LOGPIXELSY) / 72, 0, 0, 0, 600, FALSE, TRUE, FALSE, 0, 0, 0, 0, FF_SWISS,
                    L"Arial");
    {
        platform::ScopedDCState keep(dc);
        dc.SelectObject(&font);
        dc.SetTextColor(m_crText);

        // The box is measured from the client area's top-left corner, so its margin is cut off there.
        CRect box;
        GetClientRect(&box);
        // DT_CALCRECT draws nothing; it shrinks the box to the text's size.
        dc.DrawText(m_strText, &box, DT_CALCRECT | DT_VCENTER);
        box.InflateRect(8, 2);
        dc.FillSolidRect(&box, m_crBox);
        dc.DrawText(m_strText, &box, DT_CENTER | DT_VCENTER);
    }
    // Deleted only after the block above has taken it out of the DC.
    font.DeleteObject();
}

void UI_HyperLink::OnLButtonDown(UINT flags, CPoint point)
{
    CWnd::OnLButtonDown(flags, point);
    SHELLEXECUTEINFO info;
    // Fields not set below must be zero for the shell call.
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.hwnd = m_hWnd;
    info.lpVerb = L"Open";
    info.lpFile = m_strText;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteEx(&info);
}
