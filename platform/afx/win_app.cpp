// The application objects and the framework's message loop.
#include "platform/afx_wnd.h"
#include "platform/device.h"

void AfxInstallHooks();

namespace {
CWinApp* g_app = nullptr;
}

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

BOOL CWinThread::OnIdle(LONG) { return FALSE; }

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessageW(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!AfxPreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run()
{
    LONG idleCount = 0;
    for (;;) {
        while (!::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idleCount++)) {}
        idleCount = 0;
        if (!PumpMessage())
            return ExitInstance();
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    CWnd* main = GetMainWnd();
    HWND stop = main ? main->m_hWnd : nullptr;
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(pMsg))
            return TRUE;
        if (h == stop)
            return FALSE;
    }
    // The message's window lies outside the main window (a pop-up without owner): the main window
    // still gets its say.
    return main && main->m_hWnd && main->PreTranslateMessage(pMsg);
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    // Without a name the application is named by the framework's title string, else by its
    // program file.
    if (lpszAppName)
        m_appName = lpszAppName;
    else if (!m_appName.LoadString(AFX_IDS_APP_TITLE)) {
        CString file = platform::kModuleFileName;
        file = file.Mid(file.ReverseFind(L'\\') + 1);
        int dot = file.ReverseFind(L'.');
        m_appName = dot < 0 ? file : file.Left(dot);
    }
    m_pszAppName = m_appName.GetString();
    g_app = this;
    AfxInstallHooks();
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->GetMainWnd() : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : nullptr; }

LPCTSTR AfxGetAppName() { return g_app && g_app->m_pszAppName ? g_app->m_pszAppName : L""; }

void AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    if (!pMsg)
        return FALSE;
    if (g_app)
        return g_app->PreTranslateMessage(pMsg);
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return FALSE;
}

int AfxWinMain()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
