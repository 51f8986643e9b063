// CPropertySheet and CPropertyPage in the handheld's layout: the caption across the top with OK on
// the task bar, the tabs across the bottom, the active page between. Pages are child dialogs made when their tab
// is first shown; leaving a page (another tab, or OK) runs its kill-active step, which may refuse.
#include <algorithm>
#include <string>

#include "platform/afx_dialog.h"
#include "platform/aygshell.h"
#include "platform/dialog/dialog_manager.h"

#include "platform/win32_resource.h"
#include "platform/win32_text.h"

namespace {

// The template of a page: in memory (PSP_DLGINDIRECT) or in the program's resources.
bool PageTemplate(const CPropertyPage& page, platform::DialogTemplate* out)
{
    if (page.m_psp.dwFlags & PSP_DLGINDIRECT)
        return platform::ParseDialogTemplate(page.m_psp.pResource, platform::kUnsizedTemplateLimit, out, nullptr);
    HINSTANCE instance = page.m_psp.hInstance ? page.m_psp.hInstance : AfxGetInstanceHandle();
    return platform::LoadDialogTemplate(instance, page.m_psp.pszTemplate, out);
}

// The sheet's own window: an empty pop-up dialog in the dialog font, with the caption as title, at
// (0, 0) and 100 x 100 units until laid out.
platform::DialogTemplate SheetTemplate(const CString& caption)
{
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_CLIPCHILDREN | DS_SETFONT;
    t.cx = 100;
    t.cy = 100;
    t.title = caption.GetString();
    t.hasFont = true;
    t.pointSize = 8;
    t.typeface = L"MS Shell Dlg";
    return t;
}

constexpr COLORREF kTabLine = RGB(128, 128, 128);

} // namespace

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, UINT nSize)
    : CPropertyPage(reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(nIDTemplate))), nIDCaption,
                    nSize)
{
    m_nIDHelp = nIDTemplate;
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption, UINT nSize) : CDialog(lpszTemplateName, nullptr)
{
    m_psp.dwSize = nSize;
    m_psp.pszTemplate = lpszTemplateName;
    if (nIDCaption) {
        wchar_t caption[256];
        if (::LoadStringW(AfxGetInstanceHandle(), nIDCaption, caption, 256) > 0) {
            m_strCaption = caption;
            m_psp.dwFlags |= PSP_USETITLE;
        }
    }
    m_bFullScreen = FALSE;
}

BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

// A page never ends a dialog of its own: OK and Cancel belong to the sheet.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    wchar_t caption[256];
    if (::LoadStringW(AfxGetInstanceHandle(), nIDCaption, caption, 256) > 0)
        m_strCaption = caption;
    m_psh.pszCaption = m_strCaption.GetString();
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption = pszCaption ? pszCaption : L"";
    m_psh.pszCaption = m_strCaption.GetString();
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage)
{
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage)
        return;
    m_pages.push_back(pPage);
    m_psh.nPages = static_cast<UINT>(m_pages.size());
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<std::size_t>(nPage)];
    if (page->m_hWnd)
        page->DestroyWindow();
    m_pages.erase(m_pages.begin() + nPage);
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    if (m_active == nPage) {
        m_active = -1;
        if (m_hWnd && !m_pages.empty())
            ShowPage(std::min(nPage, GetPageCount() - 1));
    } else if (m_active > nPage) {
        --m_active;
    }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<std::size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    auto at = std::find(m_pages.begin(), m_pages.end(), pPage);
    return at == m_pages.end() ? -1 : static_cast<int>(at - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(m_active >= 0 ? m_active : static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const { return m_active >= 0 ? m_active : static_cast<int>(m_psh.nStartPage); }

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (!m_hWnd) {
        if (nPage < 0 || nPage >= GetPageCount())
            return FALSE;
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return ShowPage(nPage) ? TRUE : FALSE;
}

void CPropertySheet::SetTitle(LPCTSTR lpszText)
{
    m_strCaption = lpszText ? lpszText : L"";
    m_psh.pszCaption = m_strCaption.GetString();
    if (m_hWnd) {
        ::SetWindowTextW(m_hWnd, m_strCaption);
        RECT title = TitleRect();
        InvalidateRect(&title);
    }
}

RECT CPropertySheet::TitleRect() const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    return {0, 0, client.right, ::GetSystemMetrics(SM_CYCAPTION)};
}

RECT CPropertySheet::TabRect(int nPage) const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    int height = ::GetSystemMetrics(SM_CYMENU);
    // The row leaves the bottom-right corner to the input-panel button, as the soft-key bar does.
    int width = std::max(0, static_cast<int>(client.right) - height * 3 / 2);
    int count = std::max(1, GetPageCount());
    int left = width * nPage / count;
    int right = width * (nPage + 1) / count;
    return {left, client.bottom - height, right, client.bottom};
}

RECT CPropertySheet::PageRect() const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    return {0, TitleRect().bottom, client.right, client.bottom - ::GetSystemMetrics(SM_CYMENU)};
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_pages.empty())
        return -1;
    HWND parent = m_pParentWnd && ::IsWindow(m_pParentWnd->m_hWnd) ? m_pParentWnd->m_hWnd : nullptr;
    if (!parent && AfxGetMainWnd())
        parent = AfxGetMainWnd()->m_hWnd;
    platform::DialogTemplate t = SheetTemplate(m_strCaption);
    m_active = -1;
    m_nResult = IDCANCEL;
    AfxHookWindowCreate(this);
    HWND sheet = platform::CreateDialogFromTemplate(t, AfxGetInstanceHandle(), parent, &CPropertySheet::SheetDlgProc,
                                                    reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    if (!sheet)
        return -1;
    INT_PTR result = platform::RunModalDialog(sheet, parent);
    // The pages' windows went with the sheet's; the next DoModal starts them afresh.
    m_active = -1;
    for (CPropertyPage* page : m_pages)
        page->m_bFirstSetActive = TRUE;
    return result;
}

INT_PTR CALLBACK CPropertySheet::SheetDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hWnd));
    return sheet ? sheet->OnInitDialog() : TRUE;
}

BOOL CPropertySheet::OnInitDialog()
{
    // The whole screen below the task bar, with OK on the task bar: the handheld's title bar. The
    // tab row takes the soft-key bar's place at the bottom.
    SHINITDLGINFO info{SHIDIM_FLAGS, m_hWnd, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_FULLSCREENNOMENUBAR};
    ::SHInitDialog(&info);
    // Every tab shows its page's caption before the page's window exists.
    for (CPropertyPage* page : m_pages) {
        if (page->m_psp.dwFlags & PSP_USETITLE)
            continue;
        platform::DialogTemplate t;
        if (PageTemplate(*page, &t))
            page->m_strCaption = t.title.c_str();
    }
    int start = static_cast<int>(m_psh.nStartPage);
    ShowPage(start >= 0 && start < GetPageCount() ? start : 0);
    return TRUE;
}

bool CPropertySheet::ShowPage(int nPage)
{
    CPropertyPage* page = GetPage(nPage);
    if (!page)
        return false;
    if (nPage == m_active)
        return true;
    CPropertyPage* old = GetPage(m_active);
    if (m_active >= 0 && old && old->m_hWnd && !old->OnKillActive())
        return false;
    if (!page->m_hWnd) {
        platform::DialogTemplate t;
        if (!PageTemplate(*page, &t))
            return false;
        // A page is one of the sheet's controls: a child dialog without a frame of its own.
        t.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE)) |
            WS_CHILD | DS_CONTROL;
        RECT area = PageRect();
        AfxHookWindowCreate(page);
        HWND window = platform::CreateDialogFromTemplate(t, AfxGetInstanceHandle(), m_hWnd, &CDialog::AfxDlgProc,
                                                         reinterpret_cast<LPARAM>(page), &area);
        AfxUnhookWindowCreate();
        if (!window)
            return false;
    }
    m_active = nPage;
    page->OnSetActive();
    page->ShowWindow(SW_SHOW);
    if (old && old != page && old->m_hWnd)
        old->ShowWindow(SW_HIDE);
    HWND focus = ::GetFocus();
    if (!focus || !::IsChild(page->m_hWnd, focus)) {
        HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE);
        if (first)
            platform::FocusDialogControl(first);
        else
            ::SetFocus(m_hWnd);
    }
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    RECT tabs{0, client.bottom - ::GetSystemMetrics(SM_CYMENU), client.right, client.bottom};
    InvalidateRect(&tabs);
    return true;
}

bool CPropertySheet::PressOk()
{
    CPropertyPage* active = GetPage(m_active);
    if (active && active->m_hWnd && !active->OnKillActive())
        return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[static_cast<std::size_t>(i)];
        if (page->m_hWnd && !page->OnApply()) {
            ShowPage(i);
            return false;
        }
    }
    m_nResult = IDOK;
    ::EndDialog(m_hWnd, IDOK);
    return true;
}

void CPropertySheet::PressCancel()
{
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd && !page->OnQueryCancel())
            return;
    }
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd)
            page->OnReset();
    }
    m_nResult = IDCANCEL;
    ::EndDialog(m_hWnd, IDCANCEL);
}

void CPropertySheet::EndDialog(int nEndID)
{
    m_nResult = nEndID;
    ::EndDialog(m_hWnd, nEndID);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The derived sheet's own handlers first, then the sheet's OK and Cancel; anything else is the
    // active page's.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    UINT id = LOWORD(wParam);
    if (id == IDOK) {
        PressOk();
        return TRUE;
    }
    if (id == IDCANCEL) {
        PressCancel();
        return TRUE;
    }
    CPropertyPage* page = GetPage(m_active);
    if (page && page->m_hWnd) {
        page->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (!m_hWnd || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

void CPropertySheet::OnPaint()
{
    CPaintDC paint(this);
    HDC dc = paint.m_hDC;
    // Made before the saved state, so that it is deselected by the time it is deleted.
    CPen line(PS_SOLID, 1, kTabLine);
    platform::ScopedDCState keep(paint);
    ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    ::SetBkMode(dc, TRANSPARENT);

    // The title row: the sheet's caption.
    RECT title = TitleRect();
    ::FillRect(dc, &title, ::GetSysColorBrush(COLOR_WINDOW));
    RECT text = title;
    text.left += ::GetSystemMetrics(SM_CXEDGE) * 4;
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::DrawTextW(dc, m_strCaption, m_strCaption.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, line);
    ::MoveToEx(dc, title.left, title.bottom - 1, nullptr);
    ::LineTo(dc, title.right, title.bottom - 1);

    // The tabs: the active one joins its page, the others sit behind a line.
    for (int i = 0; i < GetPageCount(); ++i) {
        RECT tab = TabRect(i);
        bool active = i == m_active;
        ::FillRect(dc, &tab, ::GetSysColorBrush(active ? COLOR_WINDOW : COLOR_BTNFACE));
        if (!active) {
            ::MoveToEx(dc, tab.left, tab.top, nullptr);
            ::LineTo(dc, tab.right, tab.top);
        }
        ::MoveToEx(dc, tab.right - 1, tab.top, nullptr);
        ::LineTo(dc, tab.right - 1, tab.bottom);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        const CString& caption = m_pages[static_cast<std::size_t>(i)]->m_strCaption;
        ::DrawTextW(dc, caption, caption.GetLength(), &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The input-panel button's corner: the row's background, under the button when it shows.
    RECT corner = TabRect(GetPageCount() - 1);
    corner.left = corner.right;
    corner.right = title.right;
    ::FillRect(dc, &corner, ::GetSysColorBrush(COLOR_BTNFACE));
    ::MoveToEx(dc, corner.left, corner.top, nullptr);
    ::LineTo(dc, corner.right, corner.top);
}

void CPropertySheet::OnLButtonUp(UINT, CPoint point)
{
    for (int i = 0; i < GetPageCount(); ++i) {
        RECT tab = TabRect(i);
        if (::PtInRect(&tab, point)) {
            ShowPage(i);
            return;
        }
    }
}
