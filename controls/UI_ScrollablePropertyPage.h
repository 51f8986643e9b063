// The base of the settings pages: a property page whose controls may reach below the visible page.
// Such a page gets a vertical scroll bar, and scrolling moves all its child controls together.
#pragma once

#include "platform/mfc.h"

class UI_ScrollablePropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(UI_ScrollablePropertyPage)

public:
    explicit UI_ScrollablePropertyPage(UINT templateId);
    ~UI_ScrollablePropertyPage() override;

    BOOL OnInitDialog() override;

    // Measures the children and sets up the vertical scroll bar; a derived page calls it from its
    // own initialisation once its controls exist.
    void SetupScrolling();
    // The scroll bars the children need (WS_HSCROLL, WS_VSCROLL); content receives the rectangle
    // that holds the client area and every child.
    DWORD MeasureChildren(CRect* content);
    void ScrollToTop();

    int ScrollStep() const { return m_nStep; }
    int ScrollRange() const { return m_nRange; }
    int ScrollPosition() const { return m_nPosition; }

protected:
    void OnVScroll(UINT code, UINT thumbPosition, CScrollBar* scrollBar);
    DECLARE_MESSAGE_MAP()

private:
    void ScrollBy(int delta);

    int m_nStep = 0;
    int m_nRange = 0;
    int m_nPosition = 0;
};
