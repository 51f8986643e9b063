/*
 * Measures how far the child controls reach and scrolls them by moving them inside the page.
 * SetupScrolling derives the step and range once, OnVScroll turns each scroll bar action into a
 * distance limited to that range, and ScrollBy moves the children and the thumb together. The
 * stored position must match how far the children have been moved.
 */
#include "controls/UI_ScrollablePropertyPage.h"

IMPLEMENT_DYNAMIC(UI_ScrollablePropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(UI_ScrollablePropertyPage, CPropertyPage)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {
// The page-description size the pages were made with on the device.
constexpr UINT kPageDescriptionSize = 40;
} // namespace

UI_ScrollablePropertyPage::UI_ScrollablePropertyPage(UINT templateId)
    : CPropertyPage(templateId, 0, kPageDescriptionSize)
{
}

UI_ScrollablePropertyPage::~UI_ScrollablePropertyPage() = default;

BOOL UI_ScrollablePropertyPage::OnInitDialog() { return CPropertyPage::OnInitDialog(); }

DWORD UI_ScrollablePropertyPage::MeasureChildren(CRect* content)
{
    CRect client;
    GetClientRect(&client);
    content->SetRect(0, 0, client.Width(), client.Height());
    DWORD needed = 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect place;
        ::GetWindowRect(child, &place);
        // Positions are taken as the children stand now, so a page already scrolled measures
        // shorter than it is.
        ScreenToClient(&place);
        if (place.right > content->right) {
            content->right = place.right;
            needed |= WS_HSCROLL;
        }
        if (place.bottom > content->bottom) {
            content->bottom = place.bottom;
            needed |= WS_VSCROLL;
        }
    }
    return needed;
}

void UI_ScrollablePropertyPage::SetupScrolling()
{
    CRect content;
    if (!(MeasureChildren(&content) & WS_VSCROLL))
        return;
    content.bottom += HIWORD(GetDialogBaseUnits()) * 12 / 8;
    CRect client;
    GetClientRect(&client);
    // With a base unit height of 16, children reaching to 300 in a client height of 200 give a
    // content height of 324, a step of 124 / 4 = 31 and a range of 186.
    m_nStep = (content.Height() - client.Height()) / 4;
    m_nRange = 6 * m_nStep;
    m_nPosition = 0;
    SetScrollRange(SB_VERT, 0, m_nRange, FALSE);
    SetScrollPos(SB_VERT, 0, TRUE);
}

void UI_ScrollablePropertyPage::OnVScroll(UINT code, UINT thumbPosition, CScrollBar*)
{
    // An overflow under four pixels gives a step of 0, which would never move.
    int step = m_nStep < 1 ? 1 : m_nStep;
    int delta = 0;
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        delta = -step;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        delta = step;
        break;
    case SB_THUMBTRACK:
        // The thumb reports an absolute position, so the distance is the difference from the
        // current one.
        delta = static_cast<int>(thumbPosition) - m_nPosition;
        break;
    case SB_TOP:
        delta = -m_nPosition;
        break;
    case SB_BOTTOM:
        delta = m_nRange - m_nPosition;
        break;
    default:
        break;
    }
    // Near an end the move is cut short: at 170 of 186, a step of 31 becomes 16.
    if (delta > 0 && delta > m_nRange - m_nPosition)
        delta = m_nRange - m_nPosition;
    if (delta < 0 && delta < -m_nPosition)
        delta = -m_nPosition;
    ScrollBy(delta);
}

void UI_ScrollablePropertyPage::ScrollBy(int delta)
{
    if (delta == 0)
        return;
    m_nPosition += delta;
    // Going down moves the content up, hence the minus sign.
    ScrollWindowEx(0, -delta, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
    SetScrollPos(SB_VERT, m_nPosition, TRUE);
}

void UI_ScrollablePropertyPage::ScrollToTop() { ScrollBy(-m_nPosition); }
