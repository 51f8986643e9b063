// A settings page for an HTTP proxy (address and port). The sheet does not show it; the address
// and port it edits are kept in the settings record and the file all the same.
#pragma once

#include "platform/mfc.h"

class CPropertyProxy : public CPropertyPage {
    DECLARE_DYNAMIC(CPropertyProxy)

public:
    CPropertyProxy();

    virtual BOOL UpdatePageData(BOOL save);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

    void OnHttpProxy();
    void OnDirectConnect();
    DECLARE_MESSAGE_MAP()

private:
    void SetEditsReadOnly(BOOL readOnly);
    void StoreSettings();

    CString m_strAddress;
    CString m_strPort;
    CEdit m_editAddress;
    CEdit m_editPort;
    int m_nKillActiveDepth = 0;
    CButton m_radioDirectConnect;
    CButton m_radioHttpProxy;
};
