/*
 * Moves a proxy address and port between the settings record and two edits. The constructor loads
 * the strings, the data exchange copies them to and from the controls, and StoreSettings saves
 * them when the page is left. The two radios only switch the edits between read-only and writable.
 */
#include "app/PropertyProxy.h"

#include "app/SettingsPageProtocol.h"
#include "resources/resource.h"
#include "settings/Settings.h"

IMPLEMENT_DYNAMIC(CPropertyProxy, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropertyProxy, CPropertyPage)
    ON_BN_CLICKED(1069, OnHttpProxy)
    ON_BN_CLICKED(1065, OnDirectConnect)
END_MESSAGE_MAP()

namespace {
constexpr int kAddressEdit = 1051;
constexpr int kPortEdit = 1070;
constexpr int kDirectConnectRadio = 1065;
constexpr int kHttpProxyRadio = 1069;
constexpr UINT kPageDescriptionSize = 40;
} // namespace

CPropertyProxy::CPropertyProxy() : CPropertyPage(IDD_PROPERTY_PROXY, 0, kPageDescriptionSize)
{
    CSettings* settings = GetSettings();
    m_strAddress = settings->GetProxyIP();
    m_strPort = settings->GetProxyPort();
}

void CPropertyProxy::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, kAddressEdit, m_strAddress);
    DDX_Text(pDX, kPortEdit, m_strPort);
    DDX_Control(pDX, kAddressEdit, m_editAddress);
    DDX_Control(pDX, kPortEdit, m_editPort);
    DDX_Control(pDX, kDirectConnectRadio, m_radioDirectConnect);
    DDX_Control(pDX, kHttpProxyRadio, m_radioHttpProxy);
}

BOOL CPropertyProxy::UpdatePageData(BOOL save)
{
    return RunPageDataExchange(this, save, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CPropertyProxy::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // RunKillActiveStep refuses to run at any depth but 0, so a newly opened page starts from
    // there.
    m_nKillActiveDepth = 0;
    // The base call above has already run the exchange that attaches the edit and radio members,
    // which these calls depend on. The page opens as a direct connection, with both edits locked
    // until the other radio is tapped.
    SetEditsReadOnly(TRUE);
    m_radioDirectConnect.SetCheck(BST_CHECKED);
    return TRUE;
}

void CPropertyProxy::SetEditsReadOnly(BOOL readOnly)
{
    m_editAddress.SetReadOnly(readOnly);
    m_editPort.SetReadOnly(readOnly);
}

void CPropertyProxy::OnDirectConnect() { SetEditsReadOnly(TRUE); }

void CPropertyProxy::OnHttpProxy() { SetEditsReadOnly(FALSE); }

BOOL CPropertyProxy::OnKillActive()
{
    return RunKillActiveStep(
        m_nKillActiveDepth, [this] { return UpdatePageData(TRUE); }, [this] { StoreSettings(); });
}

void CPropertyProxy::StoreSettings()
{
    CSettings* settings = GetSettings();
    // Stored whichever radio is checked, so a direct connection does not erase the address and
    // port.
    settings->SetProxyIP(m_strAddress);
    settings->SetProxyPort(m_strPort);
    settings->Save();
}
