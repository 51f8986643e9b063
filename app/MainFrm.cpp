// The main frame and its toolbar.
#include "app/MainFrm.h"

#include "app/SipButton.h"
#include "app/VellumoraIds.h"
#include "app/VellumoraView.h"
#include "controls/UI_ButtonGrid.h"
#include "lib/posix_shim.h"
#include "settings/Settings.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_COMMAND(kCmdSendButton, OnSendButton)
    ON_COMMAND(kCmdMenuButton, OnMenuButton)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr int kToolbarWidth = 384;
constexpr int kToolbarHeight = 64;
constexpr int kCommandBarHeight = 26;

// Item i gets the id firstId + i, so these texts must stand in the order of the command ids, and
// so must the cells of the skin's strips, which OnDrawItem picks by the same offset.
const wchar_t* const kFileItems[] = {L"Open", L"Camera", L"Settings", L"About", L"Exit"};
const wchar_t* const kSendItems[] = {L"Facebook", L"E-mail", L"MMS", L"Bluetooth"};

// Set by the first close request of the run and never cleared: a close, once begun, ends the
// program. The frame of a new run starts without it.
bool s_closing = false;

} // namespace

// The settings record has to be in place before the window is made, as OnCreate reads it. The 32 x
// 32 item sizes hold until a skin strip that loads replaces them.
CMainFrame::CMainFrame() : m_sizeSendItem(32, 32), m_sizeFileItem(32, 32)
{
    s_closing = false;
    // The record lives as long as the program's run; a later run in the same process (the tests
    // start the program many times) replaces the one the previous run left.
    delete g_pSettings;
    g_pSettings = new CSettings;
    g_pSettings->Load();
    g_pSettings->Save();
}

CMainFrame::~CMainFrame()
{
    if (CSettings* settings = GetSettings())
        settings->Save();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) { return CFrameWnd::PreCreateWindow(cs); }

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);

    if (!m_wndCommandBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndCommandBar.InsertMenuBar(kMainFrameResource) || !m_wndCommandBar.AddAdornments(0) ||
        !m_wndCommandBar.LoadToolBar(screenWidth >= 480 || screenHeight >= 480 ? 138 : 128))
        return -1;
    m_wndCommandBar.SetBarStyle(m_wndCommandBar.GetBarStyle() | CBRS_SIZE_FIXED);
    m_wndCommandBar.ShowWindow(SW_HIDE);

    CRect client;
    GetClientRect(&client);
    // A first position only, at the left edge: with a client bottom of 588 the top is 588 - 64 -
    // 26 = 498. OnSize moves the toolbar to the bottom-right corner.
    CRect place(CPoint(0, client.bottom - kToolbarHeight - kCommandBarHeight), CSize(kToolbarWidth, kToolbarHeight));
    int gap = (screenWidth * 4) / 480;

    // Must come before the grid is created, which is given the addresses of the bitmaps filled
    // here.
    LoadSkins();
    // Without its toolbar picture the toolbar would be 0 pixels high and no command, Settings
    // included, could be reached: the program's own skin stands in, and the user is told once.
    if (m_bmpToolbarUp.m_hObject == nullptr && LoadCarriedSkin()) {
        CString message;
        message.Format(L"Cannot load the skin '%ls'.\nUsing the default skin.", GetSettings()->GetSkinDefault().GetString());
        ::MessageBoxW(nullptr, message, AfxGetAppName(), MB_OK);
    }

    m_pToolbar = new UI_ButtonGrid;
    if (!m_pToolbar->Create(&m_bmpToolbarUp, &m_bmpToolbarDown, 1, 6, gap, gap, WS_CHILD | WS_VISIBLE, place, this,
                            static_cast<UINT>(-1))) {
        // The grid deletes itself only once its window existed.
        delete m_pToolbar;
        m_pToolbar = nullptr;
    } else {
        // The ids go to columns 0 to 5 and -1 ends the list. The popups rely on this order: the
        // menu button is column 0 and Send is column 4.
        m_pToolbar->SetRowIds(0, kCmdMenuButton, kCmdFileNew, kCmdPenMenu, kCmdColorMenu, kCmdSendButton, kCmdFileSave,
                              -1);
    }

    m_nToolbarState = kToolbarExpanded;
    m_dwShownTick = ::GetTickCount();

    // Posted, not sent, so both commands run after OnCreate has returned, the new file first. The
    // startup load follows for start options 1 and 2, and for other options when a file exists at
    // the temporary save path.
    PostMessage(WM_COMMAND, kCmdFileNew, 0);
    CSettings* settings = GetSettings();
    int startOpt = settings->GetStartOpt();
    if (startOpt == 1 || startOpt == 2 || PosixAccess(settings->GetTmpSavePath(), 0) == 0)
        PostMessage(WM_COMMAND, kCmdStartupLoad, 0);

    SetTimer(m_nTimerId, m_nTimerPeriod, nullptr);
    ShowSipButton(SW_HIDE);
    return 0;
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    if (nType == SIZE_MINIMIZED) {
        if (GetSettings()->GetXButtonClose())
            PostMessage(WM_CLOSE, 0, 0);
        else
            CFrameWnd::OnSize(nType, cx, cy);
        return;
    }
    CFrameWnd::OnSize(nType, cx, cy);
    if (m_pToolbar == nullptr || !::IsWindow(m_pToolbar->m_hWnd))
        return;
    CRect client;
    GetClientRect(&client);
    CRect bar;
    m_pToolbar->GetWindowRect(&bar);
    // Keeps the toolbar's own size and anchors its bottom-right corner: in a client area of 480 x
    // 588, a 384 x 64 bar goes to (96, 524).
    m_pToolbar->SetWindowPos(&wndTop, client.Width() - bar.Width(), client.Height() - bar.Height(), bar.Width(),
                             bar.Height(), SWP_SHOWWINDOW);
}

void CMainFrame::GetToolbarButtonPos(int row, int col, int* x, int* y)
{
    CRect bar;
    m_pToolbar->GetWindowRect(&bar);
    ScreenToClient(&bar);
    CRect cell;
    m_pToolbar->GetCellBitmapRect(row, col, &cell);
    CPoint pt(bar.left + cell.left, bar.top + cell.top);
    ClientToScreen(&pt);
    *x = pt.x;
    *y = pt.y;
}

// The popup is a separate bit on top of the expanded one: state 1 becomes 3 while it is open and 1
// again afterwards. OnTimer and OnMenuButton compare the whole state with kToolbarExpanded, so 3
// stops both the collapse and a second menu.
void CMainFrame::SetPopupOpen(bool open, int col)
{
    if (open)
        m_nToolbarState |= kPopupOpen;
    else
        m_nToolbarState &= ~kPopupOpen;
    if (m_pToolbar != nullptr && ::IsWindow(m_pToolbar->m_hWnd))
        m_pToolbar->HoldCell(open ? 0 : -1, open ? col : -1);
}

UINT CMainFrame::TrackToolbarPopup(int col, UINT firstId, const wchar_t* const* texts, int count, const CSize& itemSize)
{
    int x = 0;
    int y = 0;
    GetToolbarButtonPos(0, col, &x, &y);
    // Raises the popup by its full height so that it ends at the cell's top: five items of 32
    // pixels move it up by 160.
    y -= count * itemSize.cy;
    CMenu menu;
    menu.CreatePopupMenu();
    for (int i = 0; i < count; ++i)
        menu.AppendMenu(MF_OWNERDRAW, firstId + i, texts[i]);
    // Set before tracking, because the menu's own message loop still delivers the frame's timer.
    SetPopupOpen(true, col);
    UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, x, y, this));
    // TPM_RETURNCMD hands back the id instead of sending the command, and 0 for a dismissed menu.
    // Posting it lets the popup state be cleared before the command runs.
    if (chosen >= firstId && chosen < firstId + static_cast<UINT>(count))
        PostMessage(WM_COMMAND, chosen, 0);
    SetPopupOpen(false);
    return chosen;
}

// A collapsed toolbar (0) is only expanded, with the delay started afresh. An expanded one opens
// the File popup; dismissing that collapses the toolbar, while a choice leaves it expanded.
void CMainFrame::OnMenuButton()
{
    ShowSipButton(SW_HIDE);
    if (m_nToolbarState == 0) {
        m_nToolbarState = kToolbarExpanded;
        if (m_pToolbar != nullptr)
            m_pToolbar->Expand();
        m_dwShownTick = ::GetTickCount();
        return;
    }
    if (m_nToolbarState != kToolbarExpanded)
        return;
    if (TrackToolbarPopup(0, kCmdFileOpen, kFileItems, 5, m_sizeFileItem) == 0) {
        m_nToolbarState = 0;
        if (m_pToolbar != nullptr)
            m_pToolbar->CollapseToBottom();
    }
}

void CMainFrame::OnSendButton() { TrackToolbarPopup(4, kCmdSendFacebook, kSendItems, 4, m_sizeSendItem); }

void CMainFrame::OnMeasureItem(int /*nIDCtl*/, LPMEASUREITEMSTRUCT item)
{
    if (item->itemID >= kCmdSendFacebook && item->itemID <= kCmdSendBluetooth) {
        item->itemWidth = m_sizeSendItem.cx;
        item->itemHeight = m_sizeSendItem.cy;
    } else if (item->itemID >= kCmdFileOpen && item->itemID <= kCmdAppExit) {
        item->itemWidth = m_sizeFileItem.cx;
        item->itemHeight = m_sizeFileItem.cy;
    }
}

void CMainFrame::OnDrawItem(int /*nIDCtl*/, LPDRAWITEMSTRUCT item)
{
    if (item->CtlType != ODT_MENU)
        return;
    CBitmap* strip = nullptr;
    int count = 0;
    int index = 0;
    if (item->itemID >= kCmdSendFacebook && item->itemID <= kCmdSendBluetooth) {
        strip = &m_bmpSend;
        count = 4;
        index = static_cast<int>(item->itemID - kCmdSendFacebook) % 4;
    } else if (item->itemID >= kCmdFileOpen && item->itemID <= kCmdAppExit) {
        strip = &m_bmpFile;
        count = 5;
        index = static_cast<int>(item->itemID - kCmdFileOpen) % 5;
    } else {
        return;
    }
    BITMAP info{};
    if (strip->m_hObject == nullptr || strip->GetBitmap(&info) == 0)
        return; // an empty strip draws nothing
    int stripHeight = info.bmHeight;
    CRect r(item->rcItem);
    int w = std::min(stripHeight / count, r.Width());
    int h = std::min(stripHeight, r.Height());

    CDC* dc = CDC::FromHandle(item->hDC);
    CDC memDC;
    memDC.CreateCompatibleDC(dc);
    platform::ScopedDCState keep(memDC);
    memDC.SelectObject(strip);
    // The strip's top-left pixel serves as the background, so the margins beside a cell narrower
    // than the item blend in.
    dc->FillSolidRect(&r, memDC.GetPixel(0, 0));
    // The cells are stacked, so the source starts at index times the cell height: in a five-cell
    // strip 160 pixels high, the third item starts at 64.
    dc->BitBlt(r.left + (r.Width() - w) / 2, r.top + (r.Height() - h) / 2, w, h, &memDC, 0,
               index * (stripHeight / count), SRCCOPY);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    // With a delay of 3, 3000 ms elapsed is not yet enough and 3001 is. The timer ticks once a
    // second, so the collapse can come about a second late.
    if (nIDEvent == m_nTimerId && m_nToolbarState == kToolbarExpanded) {
        // Unsigned subtraction counts the time across a wrap of the tick count to 0 as well.
        DWORD elapsed = ::GetTickCount() - m_dwShownTick;
        // The delay in milliseconds is compared in 64 bits: seconds above 4294967 would wrap in
        // 32 and collapse the toolbar at once.
        if (static_cast<long long>(elapsed) > static_cast<long long>(GetSettings()->GetBulbTimerDelay()) * 1000) {
            m_nToolbarState = 0;
            if (m_pToolbar != nullptr)
                m_pToolbar->CollapseToBottom();
        }
    }
    CFrameWnd::OnTimer(nIDEvent);
}

void CMainFrame::OnClose()
{
    // Once begun, a close always ends the program: later requests (a minimise during the
    // question, say) are ignored.
    if (s_closing)
        return;
    // Set before the question, since another WM_CLOSE dispatched while it is up comes back into
    // this method.
    s_closing = true;
    // The request may come from a minimise, so the window is restored before the question is
    // asked.
    ShowWindow(SW_SHOWNORMAL);
    SetForegroundWindow();
    CView* view = GetActiveView();
    if (view != nullptr && ::IsWindow(view->m_hWnd))
        static_cast<CVellumoraView*>(view)->QuerySaveOnClose();
    KillTimer(m_nTimerId);
    CFrameWnd::OnClose();
}
