// The application object: messaging logon and the mail accounts, the single-document template,
// the command line and the full-screen placement of the main window; Exit and About.
#pragma once

#include "platform/mfc.h"
#include "platform/win32_mapi.h"
#include "sending/MailAccountList.h"

class CVellumoraApp : public CWinApp {
public:
    CVellumoraApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    IMAPISession* m_pSession = nullptr;
    MailAccountList m_accounts;

protected:
    void OnAppAbout();
    void OnAppExit();
    DECLARE_MESSAGE_MAP()
};

CVellumoraApp* GetVellumoraApp();

// The one application object of the program.
extern CVellumoraApp theApp;
