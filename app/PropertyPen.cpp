/*
 * Holds pen widths, canvas size and four canvas colours in members between the settings record and
 * the controls. The constructor loads widths and colours, while OnInitDialog fills the size list
 * and checks the matching radio once the controls exist. Colour edits change only the working
 * array. Leaving the page validates the widths through DoDataExchange, after which StoreSettings
 * turns the size text back into numbers, takes the canvas colour from the checked radio and saves.
 */
#include "app/PropertyPen.h"

#include <cstdlib>
#include <cstring>

#include "app/DlgConfig.h"
#include "app/SettingsPageProtocol.h"
#include "lib/utf8_convert.h"
#include "resources/resource.h"
#include "settings/Settings.h"

IMPLEMENT_DYNAMIC(CPropertyPen, UI_ScrollablePropertyPage)

BEGIN_MESSAGE_MAP(CPropertyPen, UI_ScrollablePropertyPage)
    ON_WM_DRAWITEM()
    ON_CONTROL_RANGE(BN_CLICKED, 1153, 1156, OnCanvasColorButton)
    ON_COMMAND(1160, OnColorPicked)
END_MESSAGE_MAP()

namespace {

constexpr int kThinEdit = 1000;
constexpr int kMediumEdit = 1001;
constexpr int kThickEdit = 1008;
constexpr int kEraserEdit = 1050;
constexpr int kCanvasSizeCombo = 1018;
constexpr int kFirstCanvasRadio = 1149;
constexpr int kFirstCanvasSwatch = 1153;
constexpr int kLastCanvasSwatch = 1156;

// StoreSettings treats the last item as the one without fixed numbers, so Fit Screen must stay
// last; the others need the form width, x, height.
const wchar_t* const kCanvasSizes[] = {L"178x220", L"240x240", L"240x320", L"320x320", L"480x640", L"Fit Screen"};

// The canvas-size item that stands for a stored size. Only the two 240 entries look at the height.
const wchar_t* CanvasSizeItem(int x, int y)
{
    if (x == 178)
        return L"178x220";
    if (x == 240 && y == 240)
        return L"240x240";
    if (x == 240 && y == 320)
        return L"240x320";
    if (x == 320)
        return L"320x320";
    if (x == 480)
        return L"480x640";
    // Reached by the pair -1, -1, which StoreSettings writes for the last item, and by unlisted
    // sizes such as 240 by 300.
    return L"Fit Screen";
}

} // namespace

CPropertyPen::CPropertyPen() : UI_ScrollablePropertyPage(IDD_PROPERTY_PEN)
{
    CSettings* settings = GetSettings();
    m_nThin = settings->GetThin();
    m_nMedium = settings->GetMedium();
    m_nThick = settings->GetThick();
    m_nEraser = settings->GetEraser();
    for (int i = 0; i < 4; ++i)
        m_crCanvas[i] = settings->GetCanvasCustom(i);
}

void CPropertyPen::DoDataExchange(CDataExchange* pDX)
{
    UI_ScrollablePropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, kThinEdit, m_nThin);
    // Each range check directly follows the exchange of its own edit, because a failed check
    // returns the focus to the control exchanged last. On saving, 1 and 20 pass, while 0 and 21
    // are refused and the page stays.
    DDV_MinMaxInt(pDX, m_nThin, 1, 20);
    DDX_Text(pDX, kMediumEdit, m_nMedium);
    DDV_MinMaxInt(pDX, m_nMedium, 1, 20);
    DDX_Text(pDX, kThickEdit, m_nThick);
    DDV_MinMaxInt(pDX, m_nThick, 1, 20);
    DDX_Text(pDX, kEraserEdit, m_nEraser);
    DDV_MinMaxInt(pDX, m_nEraser, 1, 20);
    // Attaches the combo member to its control. OnInitDialog and StoreSettings call through that
    // member, so an exchange has to run before either uses it.
    DDX_Control(pDX, kCanvasSizeCombo, m_comboCanvasSize);
    DDX_CBString(pDX, kCanvasSizeCombo, m_strCanvasSize);
}

BOOL CPropertyPen::UpdatePageData(BOOL save)
{
    return RunPageDataExchange(this, save, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CPropertyPen::OnInitDialog()
{
    UI_ScrollablePropertyPage::OnInitDialog();
    // Two characters are enough for the largest width, 20. An entry such as 99 can still be typed
    // and is stopped by the range check instead.
    for (int id : {kThinEdit, kMediumEdit, kThickEdit, kEraserEdit})
        SendDlgItemMessage(id, EM_LIMITTEXT, 2);

    for (const wchar_t* size : kCanvasSizes)
        m_comboCanvasSize.AddString(size);
    CSettings* settings = GetSettings();
    // The list must be filled before this search; -1 makes it start at the first item.
    m_comboCanvasSize.SelectString(-1, CanvasSizeItem(settings->GetXPoint(), settings->GetYPoint()));

    // When the stored colour equals none of the four, no radio is checked, and leaving the page
    // then stores entry 0.
    SetCanvasRadio(settings->GetColorCANVAS());
    SetupScrolling();
    return TRUE;
}

void CPropertyPen::SetCanvasRadio(COLORREF color)
{
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kFirstCanvasRadio + i, m_crCanvas[i] == color ? BST_CHECKED : BST_UNCHECKED);
}

COLORREF CPropertyPen::GetCanvasRadioColor() const
{
    for (int i = 0; i < 4; ++i) {
        if (IsDlgButtonChecked(kFirstCanvasRadio + i) == BST_CHECKED)
            return m_crCanvas[i];
    }
    return m_crCanvas[0];
}

void CPropertyPen::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item)
{
    if (controlId >= kFirstCanvasSwatch && controlId <= kLastCanvasSwatch) {
        int i = (controlId - kFirstCanvasSwatch) % 4;
        CDC* dc = CDC::FromHandle(item->hDC);
        CRect rect;
        ::GetClientRect(item->hwndItem, &rect);
        dc->Rectangle(&rect);
        // The first inset spares the frame and the next one leaves a white ring 3 pixels wide, so
        // the colour itself begins 4 pixels from the edge.
        rect.DeflateRect(1, 1);
        dc->FillSolidRect(&rect, RGB(255, 255, 255));
        rect.DeflateRect(3, 3);
        dc->FillSolidRect(&rect, m_crCanvas[i]);
    }
    UI_ScrollablePropertyPage::OnDrawItem(controlId, item);
}

void CPropertyPen::OnCanvasColorButton(UINT id)
{
    // Button 1155, for example, edits entry 2; OnColorPicked uses the same index for the swatch
    // and for the radio.
    m_nEditedColor = static_cast<int>(id - kFirstCanvasSwatch) % 4;
    ShowSheetColorPicker(this, m_crCanvas[m_nEditedColor]);
}

void CPropertyPen::OnColorPicked()
{
    // Without a picked colour the radios keep their state.
    if (!TakePickedColor(this, kFirstCanvasSwatch + m_nEditedColor, &m_crCanvas[m_nEditedColor]))
        return;
    // The colour just picked becomes the canvas colour.
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kFirstCanvasRadio + i, i == m_nEditedColor ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CPropertyPen::OnKillActive()
{
    BOOL left = RunKillActiveStep(
        m_nKillActiveDepth, [this] { return UpdatePageData(TRUE); }, [this] { StoreSettings(); });
    if (left)
        HideSheetColorPicker(this);
    return left;
}

void CPropertyPen::StoreSettings()
{
    CSettings* settings = GetSettings();
    settings->SetThin(m_nThin);
    settings->SetMedium(m_nMedium);
    settings->SetThick(m_nThick);
    settings->SetEraser(m_nEraser);

    m_comboCanvasSize.GetWindowText(m_strCanvasSizeText);
    int width = -1;
    int height = -1;
    // The last item stores -1 for both numbers, which CanvasSizeItem turns back into Fit Screen.
    if (m_comboCanvasSize.GetCurSel() != m_comboCanvasSize.GetCount() - 1) {
        WideToUtf8 text(m_strCanvasSizeText);
        const char* size = text.GetString();
        // The number ends at the first non-digit: 240x320 gives width 240 here, and the text after
        // the x gives height 320.
        width = std::atoi(size);
        const char* x = std::strchr(size, 'x');
        height = x ? std::atoi(x + 1) : 0;
    }
    settings->SetXPoint(width);
    settings->SetYPoint(height);

    for (int i = 0; i < 4; ++i)
        settings->SetCanvasCustom(i, m_crCanvas[i]);
    // The colour comes from the working array, so an edit to the checked entry also becomes the
    // stored canvas colour.
    settings->SetColorCANVAS(GetCanvasRadioColor());
    settings->Save();
}
