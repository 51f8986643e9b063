// The upload dialog: the mail account that sends the sketch and the service's upload address,
// with the recently used addresses offered. Both answers are kept in the settings file.
#pragma once

#include "platform/mfc.h"
#include "sending/MailAccountList.h"

class DlgSendFacebookByMail : public CDialog {
    DECLARE_DYNAMIC(DlgSendFacebookByMail)
public:
    // The accounts offered are the application's list, read when the dialog opens.
    explicit DlgSendFacebookByMail(const MailAccountList& accounts, CWnd* pParent = nullptr);
    ~DlgSendFacebookByMail() override;

    // Both trimmed; meaningful after IDOK.
    CString GetAddress() const { return m_address; }
    CString GetTransportAccount() const { return m_transportAccount; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    DECLARE_MESSAGE_MAP()

private:
    const MailAccountList& m_accounts;
    CString m_address;
    CString m_transportAccount;
};
