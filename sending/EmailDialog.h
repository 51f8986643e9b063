// The small modal dialog that asks which mail account sends the sketch, or "mailto:" for the
// device's default mail program. The choice is remembered in the settings record for the run.
#pragma once

#include "platform/mfc.h"
#include "sending/MailAccountList.h"

class CEmailDialog : public CDialog {
    DECLARE_DYNAMIC(CEmailDialog)
public:
    // The accounts offered are the application's list, read when the dialog opens.
    explicit CEmailDialog(const MailAccountList& accounts, CWnd* pParent = nullptr);
    ~CEmailDialog() override;

    // The chosen account; meaningful after IDOK.
    CString GetAccount() const { return m_account; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    const MailAccountList& m_accounts;
    CString m_account;
    CComboBox m_accountBox;
};
