// The application objects and the framework's message loop.
#include "platform/afx/afx_hooks.h"
#include "platform/afx_docview.h"
#include "platform/afx_wnd.h"
#include "platform/device.h"
#include "platform/registry/registry_close.h"
#include "platform/shell/single_instance.h"
#include "platform/window/modal_loop.h"

namespace {
CWinApp* g_app = nullptr;
}

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

BOOL CWinThread::OnIdle(LONG) { return FALSE; }

// One message through the layer's steps: the pre-translate hook (AfxPreTranslateMessage) first.
BOOL CWinThread::PumpMessage()
{
    AfxInstallHooks();
    return platform::PumpMessage(&m_msgCur) ? TRUE : FALSE;
}

// The layer's loop, as the application's own: OnIdle runs in its idle step, and WM_QUIT ends it.
int CWinThread::Run()
{
    AfxInstallHooks();
    platform::ModalLoopOptions loop;
    loop.repostQuit = false;
    platform::ModalLoopEnd end = platform::RunModalLoop(loop);
    m_msgCur = MSG{};
    m_msgCur.message = WM_QUIT;
    m_msgCur.wParam = static_cast<WPARAM>(end.exitCode);
    return ExitInstance();
}

bool AfxIdleStep(long count)
{
    if (!platform::IdleStepIsOutermost())
        return false;
    CWinApp* app = AfxGetApp();
    if (app && app->OnIdle(count))
        return true;
    AfxFreeTemporaryObjects();
    return false;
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
    if (lpszAppName) {
        m_appName = lpszAppName;
        m_pszAppName = m_appName.GetString();
    } else {
        // A global application object is made before the program's entry installs its module;
        // AfxWinMain asks again then.
        SetCurrentHandles();
    }
    g_app = this;
    AfxInstallHooks();
}

CWinApp::~CWinApp()
{
    for (CDocTemplate* docTemplate : m_templates)
        delete docTemplate;
    m_templates.clear();
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->GetMainWnd() : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : nullptr; }

LPCTSTR AfxGetAppName()
{
    if (!g_app)
        return L"";
    // An application made before its module was installed takes its name at first use.
    if (!g_app->m_pszAppName)
        g_app->SetCurrentHandles();
    return g_app->m_pszAppName ? g_app->m_pszAppName : L"";
}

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
    app->SetCurrentHandles();
    // A second start on the same device root hands over to the first one. Under a launcher the
    // claim is already made, and held for the whole run (platform/launcher.h).
    platform::SingleInstance instance;
    if (!platform::LauncherClaim() && instance.ClaimDeviceRoot([] {
            CWnd* main = AfxGetMainWnd();
            return main ? main->m_hWnd : nullptr;
        }) == platform::SingleInstance::Claim::Second)
        return 0;
    int code = 0;
    if (app->InitInstance()) {
        code = app->Run();
    } else {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    }
    // What the registry file could not take yet, or took late, goes in before the program ends.
    platform::WriteRegistryAtClose();
    return code;
}
