/*
 * Fills its lists and fields straight from the settings record and reads them back with control
 * messages, so the page keeps no copy of the values. OnInitDialog adds the items of each list
 * before selecting the stored one. On leaving, the data exchange runs first, then StoreSettings
 * converts list positions and texts into settings, with a fallback or no change for several
 * unusable entries. A changed skin also makes the main frame load its skins.
 */
#include "app/PropertySystem.h"

#include <cwchar>

#include "app/MainFrm.h"
#include "app/SettingsPageProtocol.h"
#include "resources/resource.h"
#include "settings/Settings.h"

IMPLEMENT_DYNAMIC(CPropertySystem, UI_ScrollablePropertyPage)

BEGIN_MESSAGE_MAP(CPropertySystem, UI_ScrollablePropertyPage)
END_MESSAGE_MAP()

namespace {

constexpr int kStartList = 1148;
constexpr int kCameraResList = 1157;
constexpr int kJpegList = 1158;
constexpr int kRotationList = 1159;
constexpr int kSkinList = 1161;
constexpr int kDelayEdit = 1162;
constexpr int kCloseCheck = 1163;
constexpr int kEmailFormatList = 1165;

// The setting is the item's position itself, so reordering these changes what an already stored
// number means.
const wchar_t* const kStartOptions[] = {L" New Sketch", L" Last Saved", L" Last Opened"};
const wchar_t* const kCameraSizes[] = {L"320x240", L"640x480", L"1280x960", L"1600x1200", L"2048x1536", L"2560x1920"};
const wchar_t* const kJpegModes[] = {L"Line Art", L"Medium", L"Photo"};
// Position ties each name to its entry in kRotationValues, so the two arrays must change together:
// 90 Left is item 1 and stands for -90.
const wchar_t* const kRotations[] = {L"None", L"90 Left", L"90 Right", L"Ask", L"Auto", L"Aspect"};
// The rotation of each item of the rotation list, in the list's order.
constexpr int kRotationValues[] = {0, -90, 90, -1, -2, -3};

// The number at the start of a text, read as C's atoi reads it (a value beyond int saturates).
int LeadingNumber(const wchar_t* text)
{
    // Conversion stops at the first character that is not a digit, and a text without a leading
    // number gives 0. The checks below matter where long is wider than int.
    long value = std::wcstol(text, nullptr, 10);
    if (value > 0x7FFFFFFFL)
        return 0x7FFFFFFF;
    // The lowest int is written as a subtraction because the literal 0x80000000 would be unsigned,
    // and negating it would not give a negative number.
    if (value < -0x7FFFFFFFL - 1)
        return -0x7FFFFFFF - 1;
    return static_cast<int>(value);
}

} // namespace

CPropertySystem::CPropertySystem() : UI_ScrollablePropertyPage(IDD_PROPERTY_SYSTEM) {}

void CPropertySystem::DoDataExchange(CDataExchange* pDX) { UI_ScrollablePropertyPage::DoDataExchange(pDX); }

BOOL CPropertySystem::UpdatePageData(BOOL save)
{
    return RunPageDataExchange(this, save, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CPropertySystem::OnInitDialog()
{
    UI_ScrollablePropertyPage::OnInitDialog();
    SetupScrolling();
    CSettings* settings = GetSettings();

    for (const wchar_t* item : kStartOptions)
        SendDlgItemMessage(kStartList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    int start = settings->GetStartOpt();
    // A stored value outside 0 to 2 leaves the list without a selection.
    if (start >= 0 && start <= 2)
        SendDlgItemMessage(kStartList, CB_SETCURSEL, static_cast<WPARAM>(start));

    for (const wchar_t* item : kCameraSizes)
        SendDlgItemMessage(kCameraResList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    CString resolution;
    // The text must be built exactly like the items, for example 640x480, since the selection is
    // made by text. The -1 below starts the search at the first item.
    resolution.Format(L"%dx%d", settings->GetCameraXRes(), settings->GetCameraYRes());
    SendDlgItemMessage(kCameraResList, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(resolution.GetString()));

    for (const wchar_t* item : kJpegModes)
        SendDlgItemMessage(kJpegList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // Stored modes count from 1 and list positions from 0: mode 3 selects Photo at position 2. A
    // stored 0 becomes -1, which clears the selection.
    SendDlgItemMessage(kJpegList, CB_SETCURSEL, static_cast<WPARAM>(settings->GetJpegSubSample() - 1));

    for (const wchar_t* item : kRotations)
        SendDlgItemMessage(kRotationList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // An unknown stored rotation stays at item 0, None. A stored -2 matches at position 4 and
    // selects Auto.
    int rotation = 0;
    for (int i = 1; i < 6; ++i) {
        if (kRotationValues[i] == settings->GetCameraRotation())
            rotation = i;
    }
    SendDlgItemMessage(kRotationList, CB_SETCURSEL, static_cast<WPARAM>(rotation));

    // The folder names have to be in the list before the stored skin can be selected by its text.
    FillSkinList();
    CString skin = settings->GetSkinDefault();
    SendDlgItemMessage(kSkinList, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(skin.GetString()));

    CString delay;
    delay.Format(L"%d", settings->GetBulbTimerDelay());
    SetDlgItemText(kDelayEdit, delay);
    CheckDlgButton(kCloseCheck, settings->GetXButtonClose() ? BST_CHECKED : BST_UNCHECKED);
    CString format = settings->GetEmailImgExt();
    SendDlgItemMessage(kEmailFormatList, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(format.GetString()));
    return TRUE;
}

void CPropertySystem::FillSkinList()
{
    // The pattern is appended without a separator, so the skins folder has to end in a backslash.
    CString pattern = GetSettings()->GetSkinsFolder() + L"*.*";
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(pattern, &found);
    // With no match there is no search handle to close, and the list stays empty.
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // Plain folders only: one that is also hidden, read-only or the like is not a skin.
        if (found.dwFileAttributes == FILE_ATTRIBUTE_DIRECTORY)
            SendDlgItemMessage(kSkinList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(found.cFileName));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

BOOL CPropertySystem::OnKillActive()
{
    return RunKillActiveStep(
        m_nKillActiveDepth, [this] { return UpdatePageData(TRUE); }, [this] { StoreSettings(); });
}

void CPropertySystem::StoreSettings()
{
    CSettings* settings = GetSettings();
    settings->SetStartOpt(static_cast<int>(SendDlgItemMessage(kStartList, CB_GETCURSEL)));

    int resolution = static_cast<int>(SendDlgItemMessage(kCameraResList, CB_GETCURSEL));
    // No selection is reported as a negative number; the stored resolution is then kept.
    if (resolution >= 0) {
        wchar_t text[80] = {};
        // The reported length leaves out the terminating null, so at most 79 characters fit in the
        // buffer. A longer item leaves the text empty, both numbers become 0 and the resolution is
        // not changed.
        if (SendDlgItemMessage(kCameraResList, CB_GETLBTEXTLEN, static_cast<WPARAM>(resolution)) < 80)
            SendDlgItemMessage(kCameraResList, CB_GETLBTEXT, static_cast<WPARAM>(resolution),
                               reinterpret_cast<LPARAM>(text));
        // For 1280x960 this reads 1280, and the part after the x gives 960. Both must be positive
        // before either is stored.
        int width = LeadingNumber(text);
        const wchar_t* x = std::wcschr(text, L'x');
        int height = x ? LeadingNumber(x + 1) : 0;
        if (width > 0 && height > 0)
            settings->SetCameraRes(width, height);
    }

    int jpeg = static_cast<int>(SendDlgItemMessage(kJpegList, CB_GETCURSEL));
    // Adds back the 1 that OnInitDialog subtracted; without a selection the stored mode stays.
    if (jpeg >= 0)
        settings->SetJpegSubSample(jpeg + 1);

    int rotation = static_cast<int>(SendDlgItemMessage(kRotationList, CB_GETCURSEL));
    // Item 0 and a missing selection both store 0, and the range test keeps the index inside the
    // array.
    settings->SetCameraRotation(rotation >= 1 && rotation <= 5 ? kRotationValues[rotation] : 0);

    // Read before the new name is set, as the comparison below would otherwise never find a
    // difference.
    CString previousSkin = settings->GetSkinDefault();
    CString skin;
    GetDlgItemText(kSkinList, skin);
    settings->SetSkinDefault(skin);
    if (skin != previousSkin) {
        // The cast gives null when there is no main window or it is of another class; the skin
        // name is stored all the same.
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->LoadSkins();
    }

    CString delay;
    GetDlgItemText(kDelayEdit, delay);
    int seconds = LeadingNumber(delay);
    // An empty field, text without a number, 0 and negative values all become 1, so the stored
    // delay is at least 1.
    settings->SetBulbTimerDelay(seconds > 0 ? seconds : 1);
    settings->SetXButtonClose(IsDlgButtonChecked(kCloseCheck) == BST_CHECKED);

    CString format;
    GetDlgItemText(kEmailFormatList, format);
    settings->SetEmailImgExt(format);
}
