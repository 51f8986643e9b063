// A one-line link label: its text underlined on a coloured box, handed to the shell to open when
// tapped. The label does not delete itself when its window goes: whoever creates it owns it.
#pragma once

#include "platform/mfc.h"

class UI_HyperLink : public CWnd {
public:
    UI_HyperLink();
    ~UI_HyperLink() override;

    // The text is both what the label shows and what a tap opens (an address, a mail link, a file).
    BOOL Create(LPCWSTR text, COLORREF textColor, COLORREF boxColor, DWORD style, const RECT& rect, CWnd* parent,
                UINT id);

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CString m_strText;
    COLORREF m_crText = RGB(0, 0, 255);
    COLORREF m_crBox = RGB(255, 255, 0);
};
