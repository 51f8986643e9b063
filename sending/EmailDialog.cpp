/*
 * Asks for the sending account in one combo box and records the answer in the settings.
 * Initialisation binds the box first, then fills it with the mail account names, selects the
 * remembered one, and places the window and its controls from screen and font measures. On OK the
 * text standing in the box, not a list index, becomes the account and is saved before the dialog
 * ends. The account list is held by reference, so it must outlive the dialog.
 */
#include "sending/EmailDialog.h"

#include <string>

#include "resources/resource.h"
#include "sending/MailDialogMetrics.h"
#include "settings/Settings.h"

IMPLEMENT_DYNAMIC(CEmailDialog, CDialog)

BEGIN_MESSAGE_MAP(CEmailDialog, CDialog)
END_MESSAGE_MAP()

CEmailDialog::CEmailDialog(const MailAccountList& accounts, CWnd* pParent)
    : CDialog(IDD_EMAIL_ACCOUNT, pParent), m_accounts(accounts)
{
    // The dialog sizes itself in OnInitDialog instead of taking the whole screen.
    m_bFullScreen = FALSE;
}

CEmailDialog::~CEmailDialog() = default;

void CEmailDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EMAIL_ACCOUNT, m_accountBox);
}

BOOL CEmailDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_accountBox to its window; before that
    // the box cannot take strings.
    CDialog::OnInitDialog();
    // FindString below matches by prefix and ignores case. Without a match it gives -1, which
    // SetCurSel takes as no selection.
    m_account = GetSettings()->GetEmailAccount();

    for (const std::wstring& name : MailAccountNames(m_accounts))
        m_accountBox.AddString(name.c_str());
    // The remembered account is looked for before "mailto:" is added, so a remembered "mailto:"
    // leaves the box without a selection.
    m_accountBox.SetCurSel(m_accountBox.FindString(-1, m_account));
    m_accountBox.AddString(L"mailto:");
    UpdateData(FALSE);

    MailDialogMetrics metrics = GetMailDialogMetrics();
    int screenWidth = metrics.screenWidth;
    int screenHeight = metrics.screenHeight;
    int bx = metrics.bx;
    int bw = metrics.buttonWidth;
    int lh = metrics.lineHeight;
    int width = std::min(screenWidth * 2 / 3, bx * 100 / 4);
    int height = std::min(screenHeight / 2, 6 * lh);
    SetWindowPos(nullptr, (screenWidth - width) / 2, (screenHeight - height) / 3, width, height, SWP_NOZORDER);
    int cw = bx * 80 / 4;
    m_accountBox.SetWindowPos(nullptr, (width - cw) / 2, bx * 20 / 4, cw, height - 2 * lh,
                              SWP_NOZORDER | SWP_NOOWNERZORDER);
    // The space left by the two buttons is split in three: width 200 and button width 60 give gap
    // 26, so OK starts at 26 and Cancel at 112.
    int gap = (width - 2 * bw) / 3;
    GetDlgItem(IDOK)->SetWindowPos(nullptr, gap, height - 2 * lh, bw, lh, SWP_NOZORDER);
    GetDlgItem(IDCANCEL)->SetWindowPos(nullptr, gap + bw + gap, height - 2 * lh, bw, lh, SWP_NOZORDER);
    return TRUE;
}

void CEmailDialog::OnOK()
{
    m_accountBox.GetWindowText(m_account);
    // An empty answer leaves the dialog open and the settings untouched.
    if (m_account == L"") {
        MessageBox(L"Please fill in the Account Name", AfxGetAppName(), MB_OK);
        m_accountBox.SetFocus();
        return;
    }
    CSettings* settings = GetSettings();
    settings->SetEmailAccount(m_account);
    settings->Save();
    EndDialog(IDOK);
}
