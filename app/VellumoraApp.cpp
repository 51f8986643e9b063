// Start-up and shutdown of the program.
#include "app/VellumoraApp.h"

#include "app/DlgAbout.h"
#include "app/MainFrm.h"
#include "app/SipButton.h"
#include "app/VellumoraDoc.h"
#include "app/VellumoraIds.h"
#include "app/VellumoraView.h"
#include "lib/nobug.h"

// Constructing this global registers it with the framework, which is how AfxGetApp finds it later.
CVellumoraApp theApp;

BEGIN_MESSAGE_MAP(CVellumoraApp, CWinApp)
    ON_COMMAND(kCmdAppAbout, OnAppAbout)
    ON_COMMAND(kCmdAppExit, OnAppExit)
END_MESSAGE_MAP()

CVellumoraApp::CVellumoraApp() = default;

CVellumoraApp* GetVellumoraApp() { return static_cast<CVellumoraApp*>(AfxGetApp()); }

BOOL CVellumoraApp::InitInstance()
{
    // The account list is filled once per run; a second run in the same process starts afresh.
    m_accounts.clear();
    m_pSession = nullptr;
    // A messaging failure is reported but does not stop the start: the program goes on with a null
    // session and an empty account list.
    if (FAILED(MAPIInitialize(nullptr))) {
        ::MessageBoxW(nullptr, L"Error MAPIInitialize", AfxGetAppName(), MB_OK);
    } else if (FAILED(MAPILogonEx(0, nullptr, nullptr, 0, &m_pSession))) {
        m_pSession = nullptr;
        ::MessageBoxW(nullptr, L"MAPILogonEx", AfxGetAppName(), MB_OK);
    } else {
        EnumMailAccounts(m_pSession, m_accounts, L'~');
    }

    SetRegistryKey(L"Local AppWizard-Generated Applications");

    auto* docTemplate = new CSingleDocTemplate(kMainFrameResource, RUNTIME_CLASS(CVellumoraDoc),
                                               RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CVellumoraView));
    // The framework owns the template from here on and deletes it. It must be registered before
    // the command line is processed, since that creates the document and main window through it.
    AddDocTemplate(docTemplate);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    if (m_pMainWnd == nullptr) {
        AssertionFailed("Vellumora", 157);
        return FALSE;
    }

    int width = ::GetSystemMetrics(SM_CXSCREEN);
    int height = ::GetSystemMetrics(SM_CYSCREEN);
    int taskBar = 0;
    // Without a task bar the offset stays 0 and the window covers the screen. On a 240 by 320
    // screen with a bar 26 high, it starts at 26 and is 294 high.
    if (HWND bar = ::FindWindowW(L"HHTaskBar", nullptr)) {
        RECT r;
        if (::GetWindowRect(bar, &r))
            taskBar = r.bottom - r.top;
    }
    ::SetWindowPos(m_pMainWnd->m_hWnd, HWND_TOP, 0, taskBar, width, height - taskBar, SWP_SHOWWINDOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CVellumoraApp::ExitInstance()
{
    // The session has to be released before messaging is shut down.
    if (m_pSession != nullptr) {
        m_pSession->Release();
        m_pSession = nullptr;
    }
    MAPIUninitialize();
    return CWinApp::ExitInstance();
}

void CVellumoraApp::OnAppAbout()
{
    // Lives until the handler returns, so the button stays shown for as long as the dialog is
    // open.
    SipButtonGuard sip;
    DlgAbout about;
    about.DoModal();
}

void CVellumoraApp::OnAppExit()
{
    // Posted rather than sent, so this command finishes before the window begins to close.
    if (CWnd* main = AfxGetMainWnd())
        ::PostMessageW(main->m_hWnd, WM_CLOSE, 0, 0);
}
