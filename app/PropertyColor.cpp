/*
 * Keeps a working copy of eight colours that reaches the settings record only when the page is
 * left. The constructor fills the array, the owner-draw handler paints from it, and a tap on a
 * swatch notes its index so that the later pick command knows which entry to replace. Leaving the
 * page runs the data exchange first and StoreSettings only if that succeeds.
 */
#include "app/PropertyColor.h"

#include "app/DlgConfig.h"
#include "app/SettingsPageProtocol.h"
#include "resources/resource.h"
#include "settings/Settings.h"

IMPLEMENT_DYNAMIC(CPropertyColor, UI_ScrollablePropertyPage)

BEGIN_MESSAGE_MAP(CPropertyColor, UI_ScrollablePropertyPage)
    ON_WM_DRAWITEM()
    ON_CONTROL_RANGE(BN_CLICKED, 1166, 1173, OnColorButton)
    ON_COMMAND(1160, OnColorPicked)
END_MESSAGE_MAP()

namespace {
constexpr int kFirstSwatch = 1166;
constexpr int kLastSwatch = 1173;
} // namespace

CPropertyColor::CPropertyColor() : UI_ScrollablePropertyPage(IDD_PROPERTY_COLOR)
{
    CSettings* settings = GetSettings();
    m_crColors[0] = settings->GetColor1();
    m_crColors[1] = settings->GetColor2();
    m_crColors[2] = settings->GetColor3();
    m_crColors[3] = settings->GetColor4();
    m_crColors[4] = settings->GetColor5();
    m_crColors[5] = settings->GetColor6();
    m_crColors[6] = settings->GetColor7();
    m_crColors[7] = settings->GetColor8();
}

void CPropertyColor::DoDataExchange(CDataExchange* pDX) { UI_ScrollablePropertyPage::DoDataExchange(pDX); }

BOOL CPropertyColor::UpdatePageData(BOOL save)
{
    return RunPageDataExchange(this, save, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CPropertyColor::OnInitDialog()
{
    UI_ScrollablePropertyPage::OnInitDialog();
    SetupScrolling();
    return TRUE;
}

BOOL CPropertyColor::OnSetActive() { return UI_ScrollablePropertyPage::OnSetActive(); }

void CPropertyColor::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item)
{
    if (controlId >= kFirstSwatch && controlId <= kLastSwatch) {
        // Control 1166 maps to entry 0 and 1173 to entry 7, so the swatch ids must stay
        // consecutive and in the order of the array.
        int i = (controlId - kFirstSwatch) % 8;
        CDC* dc = CDC::FromHandle(item->hDC);
        CRect rect;
        ::GetClientRect(item->hwndItem, &rect);
        dc->Rectangle(&rect);
        // The inset of 4 pixels keeps the frame drawn by Rectangle visible around the colour.
        rect.DeflateRect(4, 4);
        dc->FillSolidRect(&rect, m_crColors[i]);
    }
    UI_ScrollablePropertyPage::OnDrawItem(controlId, item);
}

void CPropertyColor::OnColorButton(UINT id)
{
    // The pick arrives later as a command that carries no index, so the edited entry is remembered
    // here.
    m_nEditedColor = static_cast<int>(id - kFirstSwatch) % 8;
    ShowSheetColorPicker(this, m_crColors[m_nEditedColor]);
}

void CPropertyColor::OnColorPicked()
{
    TakePickedColor(this, kFirstSwatch + m_nEditedColor, &m_crColors[m_nEditedColor]);
}

BOOL CPropertyColor::OnKillActive()
{
    BOOL left = RunKillActiveStep(
        m_nKillActiveDepth, [this] { return UpdatePageData(TRUE); }, [this] { StoreSettings(); });
    // A refused step leaves the page in place, so the picker is put away only when the page is
    // really left.
    if (left)
        HideSheetColorPicker(this);
    return left;
}

void CPropertyColor::StoreSettings()
{
    CSettings* settings = GetSettings();
    settings->SetColor1(m_crColors[0]);
    settings->SetColor2(m_crColors[1]);
    settings->SetColor3(m_crColors[2]);
    settings->SetColor4(m_crColors[3]);
    settings->SetColor5(m_crColors[4]);
    settings->SetColor6(m_crColors[5]);
    settings->SetColor7(m_crColors[6]);
    settings->SetColor8(m_crColors[7]);
    settings->Save();
}
