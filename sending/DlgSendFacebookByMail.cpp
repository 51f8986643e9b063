/*
 * Asks for the mail account and the upload address for sending to Facebook by mail, and stores
 * both in the settings; no mail is sent here. OnInitDialog loads the saved pair, lays out the
 * controls from the screen metrics and fills the two combo boxes. OnOK reads the boxes back and
 * keeps the dialog open until neither text is blank. Cancel leaves the settings as they were.
 */
#include "sending/DlgSendFacebookByMail.h"

#include "lib/cwstrext.h"
#include "resources/resource.h"
#include "sending/MailDialogMetrics.h"
#include "settings/Settings.h"

IMPLEMENT_DYNAMIC(DlgSendFacebookByMail, CDialog)

BEGIN_MESSAGE_MAP(DlgSendFacebookByMail, CDialog)
END_MESSAGE_MAP()

DlgSendFacebookByMail::DlgSendFacebookByMail(const MailAccountList& accounts, CWnd* pParent)
    : CDialog(IDD_FACEBOOK_MAIL, pParent), m_accounts(accounts)
{
}

DlgSendFacebookByMail::~DlgSendFacebookByMail() = default;

// No control is bound here: OnInitDialog and OnOK move the texts by hand.
void DlgSendFacebookByMail::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL DlgSendFacebookByMail::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSettings* settings = GetSettings();
    m_address = settings->GetFacebookEmail();
    m_transportAccount = settings->GetFacebookTransportAccount();

    MailDialogMetrics metrics = GetMailDialogMetrics();
    int screenWidth = metrics.screenWidth;
    int screenHeight = metrics.screenHeight;
    int bx = metrics.bx;
    int by = metrics.by;
    int bw = metrics.buttonWidth;
    int lh = metrics.lineHeight;
    int s = lh / 4;
    int t = by * 8 / 8;
    // Must match the steps of y below. With lh 20 and t 16, s is 5 and the height 152: the buttons
    // start at 127 and end at 147, leaving s as the bottom margin.
    int height = 2 * t + 5 * lh + 4 * s;
    int width = screenWidth * 2 / 3;
    // W by H is what the controls below fill, so it is the client area's size: the window adds its
    // caption and frame, or OK and Cancel would lie below the client area.
    CRect window(0, 0, width, height);
    ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, (screenWidth - width) / 2, (screenHeight - height) / 3, window.Width(), window.Height(),
                 SWP_NOZORDER);
    int m = bx * 8 / 4;
    int c = width - 2 * m;
    int y = s;
    GetDlgItem(IDC_FACEBOOK_ACCOUNT_LABEL)->SetWindowPos(nullptr, m, y, c, t, SWP_NOZORDER);
    y += t;
    GetDlgItem(IDC_FACEBOOK_ACCOUNT)->SetWindowPos(nullptr, m, y, c, 3 * lh, SWP_NOZORDER);
    // Moves on by one line although the box was given three, because a drop-down combo box's
    // height includes its open list.
    y += lh + s;
    GetDlgItem(IDC_FACEBOOK_ADDRESS_LABEL)->SetWindowPos(nullptr, m, y, c, t, SWP_NOZORDER);
    y += t;
    GetDlgItem(IDC_FACEBOOK_ADDRESS)->SetWindowPos(nullptr, m, y, c, 3 * lh, SWP_NOZORDER);
    y += 3 * lh + s;
    // Three equal gaps: width 300 and bw 90 give 40, so the buttons start at 40 and 170.
    int gap = (width - 2 * bw) / 3;
    GetDlgItem(IDOK)->SetWindowPos(nullptr, gap, y, bw, lh, SWP_NOZORDER);
    GetDlgItem(IDCANCEL)->SetWindowPos(nullptr, gap + bw + gap, y, bw, lh, SWP_NOZORDER);

    // The boxes are reached through wrappers of their own for this step only; the dialog keeps no
    // control objects.
    CComboBox accountBox;
    accountBox.Attach(GetDlgItem(IDC_FACEBOOK_ACCOUNT)->m_hWnd);
    for (const std::wstring& name : MailAccountNames(m_accounts))
        accountBox.AddString(name.c_str());
    // If no item matches, FindString gives -1, which clears the selection; OnOK then asks for an
    // account.
    accountBox.SetCurSel(accountBox.FindString(-1, m_transportAccount));
    // Without Detach, the wrapper's destructor would destroy the dialog's control.
    accountBox.Detach();

    CComboBox addressBox;
    addressBox.Attach(GetDlgItem(IDC_FACEBOOK_ADDRESS)->m_hWnd);
    for (int i = 0; i < 3; ++i) {
        CString recent;
        if (settings->GetFacebookMru(i, recent))
            addressBox.AddString(recent);
    }
    addressBox.Detach();
    SetDlgItemText(IDC_FACEBOOK_ADDRESS, m_address);
    return TRUE;
}

void DlgSendFacebookByMail::OnOK()
{
    GetDlgItemText(IDC_FACEBOOK_ADDRESS, m_address);
    m_address.Trim();
    if (WcsIsBlank(m_address)) {
        MessageBox(L"Please enter your m.facebook.com upload e-mail address", AfxGetAppName(), MB_OK);
        return;
    }
    GetDlgItemText(IDC_FACEBOOK_ACCOUNT, m_transportAccount);
    m_transportAccount.Trim();
    if (WcsIsBlank(m_transportAccount)) {
        MessageBox(L"Please select mail transport account", AfxGetAppName(), MB_OK);
        return;
    }
    // Reached only when both texts have passed, so a refused entry changes no setting.
    CSettings* settings = GetSettings();
    settings->SetFacebookTransportAccount(m_transportAccount);
    settings->SetFacebookEmail(m_address);
    settings->Save();
    EndDialog(IDOK);
}

void DlgSendFacebookByMail::OnCancel() { EndDialog(IDCANCEL); }
