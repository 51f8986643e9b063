// CFrameWnd: the template's top-level window, its view, command routing and closing.
#include "platform/afx_docview.h"
#include "platform/win32_resource.h"

// Runs a top-level window that holds one view, from its creation to its own deletion. LoadFrame
// reads the title and calls Create; the creation context then comes back in OnCreate, which makes
// the view and lays it out. InitialUpdateFrame later picks the active view, sends the first update
// and shows the window. Commands go through m_pViewActive first, and closing goes through the
// document that view belongs to. The frame deletes itself once its window is gone, so it must be
// made with new and not used after DestroyWindow.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::~CFrameWnd()
{
    CWinApp* app = AfxGetApp();
    // OnClose relies on this: a null m_pMainWnd tells it that the frame it was running in has been
    // deleted.
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString title;
    LPWSTR text = nullptr;
    int length = ::LoadStringW(AfxGetInstanceHandle(), nIDResource, reinterpret_cast<LPWSTR>(&text), 0);
    if (length > 0 && text) {
        CString whole(text, length);
        // Only the text before the first line feed is the title: "Notes\nNote" gives "Notes".
        int end = whole.Find(L'\n');
        title = end < 0 ? whole : whole.Left(end);
    }
    m_strTitle = title;
    // A frame that fails here has already deleted itself.
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext))
        return FALSE;
    // A resource without an accelerator table leaves this null, and PreTranslateMessage then skips
    // the translation.
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nIDResource));
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCTSTR, DWORD dwExStyle, CCreateContext* pContext)
{
    // The handheld's frames carry no menu bar: the command bar holds the menu.
    // The default rectangle's corner is CW_USEDEFAULT, so its sizes are not worked out from it.
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    // CW_USEDEFAULT is the smallest int, so taking it from right would overflow. An ordinary
    // rectangle of 10, 20, 110, 70 gives a width of 100 and a height of 50.
    if (rect.left != CW_USEDEFAULT) {
        x = rect.left;
        y = rect.top;
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
    }
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, width, height,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr, pContext);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // A top-level window of the handheld has no caption or sizing border: its title is shown by
    // the shell's task bar.
    cs.style &= ~static_cast<LONG>(WS_CAPTION | WS_THICKFRAME | FWS_ADDTOTITLE);
    return CWnd::PreCreateWindow(cs);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from WM_CREATE makes the window creation fail, so Create returns FALSE and the
    // frame is deleted through PostNcDestroy.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!OnCreateClient(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)))
        return -1;
    // The view was created with an empty rectangle and gets its real size here.
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame without a context or view class is allowed; it simply starts with no view.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    if (!object)
        return nullptr;
    // Any CWnd will do as the pane, not only a CView, which is why InitialUpdateFrame checks the
    // kind again before it makes the pane active.
    if (!object->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete object;
        return nullptr;
    }
    auto* view = static_cast<CWnd*>(object);
    // A view that fails to be made deletes itself (PostNcDestroy).
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (old == pViewNew)
        return;
    // The new view is recorded before either view is told, so a handler that asks for the active
    // view gets the new one.
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    if (old)
        old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* view = GetActiveView();
    if (!view) {
        CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            // The choice is made silently because the view is told at the end, after the frame has
            // been shown.
            SetActiveView(view, FALSE);
        }
    }
    if (!bMakeVisible)
        return;
    if (pDoc) {
        // The loop runs over a copy, so a view that joins the document during its first update
        // does not upset it.
        std::vector<CView*> views = pDoc->Views();
        for (CView* v : views) {
            // A document may have views in other frames, and those are not updated from here.
            if (v->GetParentFrame() == this)
                v->SendMessage(WM_INITIALUPDATE);
        }
    }
    int nCmdShow = -1;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        nCmdShow = app->m_nCmdShow;
        app->m_nCmdShow = -1; // the first show only
    }
    ActivateFrame(nCmdShow);
    if (view)
        view->OnActivateView(TRUE, view, view);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 means that the frame chooses: a hidden window is shown, a minimized one is restored. A
    // window already on screen leaves the value at -1 and is neither shown again nor raised.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (::IsIconic(m_hWnd))
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        if (nCmdShow != SW_HIDE)
            BringWindowToTop();
    }
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // A visible command bar sits across the top; the view takes the rest.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* w = CWnd::FromHandlePermanent(child);
        if (w && w->IsKindOf(RUNTIME_CLASS(CCommandBar)) && w->IsWindowVisible()) {
            w->MoveWindow(0, client.top, client.Width(), CCommandBar::kHeight);
            // Each visible bar moves the top down, so several bars would stack. With one bar of
            // height 26 in a client area 300 high, the view starts at 26 and gets 274.
            client.top += CCommandBar::kHeight;
        }
    }
    // The height is held at 0 or more because the bars may be taller than the client area.
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::MoveWindow(pane, client.left, client.top, client.Width(), std::max(0, client.Height()), TRUE);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnDestroy()
{
    // WM_DESTROY reaches the frame before its child windows are destroyed, so clearing the pointer
    // now keeps later commands away from a view about to go.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

// Closing asks the document first; closing the main window closes every document, which destroys
// their frames, this one among them.
void CFrameWnd::OnClose()
{
    CDocument* document = GetActiveDocument();
    if (document && !document->CanCloseFrame(this))
        return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // With an active document CanCloseFrame has already asked; without one, the application
        // asks about its documents here.
        if (!document && !app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        // The frame may have been deleted by the call above, so the test goes through the local
        // app pointer and touches no member.
        if (!app->m_pMainWnd)
            return; // this frame is gone with its document
    }
    if (document)
        document->PreCloseFrame(this);
    DestroyWindow();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view has the first chance, then the frame, then the application, and the first to handle
    // the command ends the search.
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Only keyboard messages are tried. A match has already been sent on as a command, so TRUE
    // keeps the key from being dispatched as well.
    if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::PostNcDestroy() { delete this; }
