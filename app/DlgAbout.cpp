#include "app/DlgAbout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "controls/UI_HyperLink.h"
#include "lib/polybius_scrambler.h"
#include "lib/product_version.h"
#include "libmfcx/codec_credits.h"
#include "platform/library_credits.h"
#include "resources/resource.h"
#include "settings/SettingsCredits.h"

namespace {

constexpr UINT kLogoCtrlId = 2000;
constexpr UINT kLinkId = 2001;
constexpr UINT kFirstDelayMs = 4000;
constexpr UINT kFrameDelayMs = 300;
// The room left between the link and the box's edges, in pixels.
constexpr int kLinkGap = 5;

// A built-in picture: a raw block of the program's data (width and height as 32-bit integers,
// then the rows top first, three bytes a pixel, blue-green-red) as a 24-bit device bitmap.
void CreatePicture(CBitmap& bitmap, UINT id)
{
    HRSRC found = ::FindResource(nullptr, MAKEINTRESOURCE(id), RT_RCDATA);
    HGLOBAL loaded = found ? ::LoadResource(nullptr, found) : nullptr;
    const auto* block = static_cast<const unsigned char*>(loaded ? ::LockResource(loaded) : nullptr);
    DWORD size = found ? ::SizeofResource(nullptr, found) : 0;
    if (block == nullptr || size < 8)
        return;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::memcpy(&width, block, 4);
    std::memcpy(&height, block + 4, 4);
    // Device bitmap rows are word-aligned; the blocks carry no padding, so a row must be even.
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || (width * 3) % 2 != 0 ||
        size - 8 < static_cast<DWORD>(width * height * 3))
        return;
    bitmap.CreateBitmap(width, height, 1, 24, block + 8);
}

void AppendCredit(std::wstring& text, const platform::LibraryCredit& credit)
{
    if (credit.name.empty())
        return;
    if (!text.empty())
        text += L"\r\n\r\n";
    text += credit.name;
    if (!credit.version.empty())
        text += L" " + credit.version;
    text += L"\r\n" + credit.address;
    for (const std::wstring& author : credit.authors)
        text += L"\r\n  " + author;
}

// The rectangle of dialog item `id` in the dialog's client coordinates.
CRect ItemRect(CWnd* dialog, CWnd* item)
{
    CRect r;
    item->GetWindowRect(&r);
    dialog->ScreenToClient(&r);
    return r;
}

// On a screen less high than the box's template (a landscape one) the Close button would lie on
// the link, which keeps to the bottom of the box: Close moves up to stand clear of the link, and
// the credits box above it, which scrolls, gives up the height that takes.
void FitAboveLink(CWnd* dialog, const CRect& link)
{
    CWnd* close = dialog->GetDlgItem(IDCANCEL);
    CWnd* credits = dialog->GetDlgItem(IDC_ABOUT_CREDITS);
    if (close == nullptr || credits == nullptr)
        return;
    CRect closeRect = ItemRect(dialog, close);
    CRect creditsRect = ItemRect(dialog, credits);
    int clearance = link.top - kLinkGap - closeRect.bottom;
    if (clearance >= 0)
        return;
    int between = std::max(0, closeRect.top - creditsRect.bottom);
    closeRect.OffsetRect(0, clearance);
    creditsRect.bottom = std::max(creditsRect.top, std::min(creditsRect.bottom, closeRect.top - between));
    close->MoveWindow(&closeRect);
    credits->MoveWindow(&creditsRect);
}

} // namespace

CString AboutCreditsText()
{
    std::wstring text;
    for (const platform::LibraryCredit& credit : {PngCredit(), ZlibCredit(), JpegCredit(), TinyXmlCredit(),
                                                  platform::FreeTypeCredit(), platform::HostLibraryCredit()})
        AppendCredit(text, credit);
    return CString(text.c_str());
}

BEGIN_MESSAGE_MAP(DlgAbout, CDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DlgAbout::DlgAbout() : CDialog(IDD_ABOUTBOX, nullptr)
{
    CreatePicture(m_bmpLogo, IDR_ABOUT_LOGO);
    const UINT frames[4] = {IDR_ABOUT_FRAME0, IDR_ABOUT_FRAME1, IDR_ABOUT_FRAME2, IDR_ABOUT_FRAME3};
    for (int i = 0; i < 4; ++i)
        CreatePicture(m_bmpFrames[i], frames[i]);
}

DlgAbout::~DlgAbout()
{
    delete m_pLogoCtrl;
    delete m_pLink;
    for (CBitmap& frame : m_bmpFrames)
        frame.DeleteObject();
    m_bmpLogo.DeleteObject();
}

BOOL DlgAbout::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);

    m_pLogoCtrl = new CStatic;
    m_pLogoCtrl->Create(L"", WS_CHILD | SS_BITMAP | WS_BORDER, CRect(5, 5, 80, 80), this, kLogoCtrlId);
    m_pLogoCtrl->SetBitmap(m_bmpLogo);
    m_pLogoCtrl->Invalidate(FALSE);
    m_pLogoCtrl->ShowWindow(SW_SHOWNORMAL);

    int linkHeight = HIWORD(::GetDialogBaseUnits()) * 10 / 8;
    CRect link(kLinkGap, client.Height() - linkHeight - kLinkGap, client.Width() - kLinkGap,
               client.Height() - kLinkGap);
    PolybiusScrambler scrambler;
    scrambler.LoadSquare(scrambled::kAboutLinkSquare, scrambled::kAboutLinkSide);
    std::wstring address;
    scrambler.Decode(address, scrambled::kAboutLinkText);
    m_pLink = new UI_HyperLink;
    m_pLink->Create(address.c_str(), RGB(0, 0, 255), RGB(255, 255, 0), WS_CHILD | WS_VISIBLE | WS_TABSTOP, link, this,
                    kLinkId);
    m_pLink->ShowWindow(SW_SHOWNORMAL);
    FitAboveLink(this, link);

    if (CWnd* title = GetDlgItem(IDC_ABOUT_TITLE))
        title->SetWindowText(CString(L"Scrive-Lark v. ") + GetProductVersion());

    // The framework hands out a plain window wrapper for the edit box, so it is told by message.
    if (CWnd* credits = GetDlgItem(IDC_ABOUT_CREDITS)) {
        credits->SetWindowText(AboutCreditsText());
        credits->SendMessage(EM_SETREADONLY, TRUE, 0);
    }

    SetTimer(m_nTimerId, kFirstDelayMs, nullptr);
    return TRUE;
}

void DlgAbout::OnTimer(UINT_PTR)
{
    // The logo stays for the first, longer period; then the frames follow: 1, 2, 3, 0, 1, ...
    if (m_nTicks == 0) {
        KillTimer(m_nTimerId);
        SetTimer(m_nTimerId, kFrameDelayMs, nullptr);
    } else if (m_pLogoCtrl) {
        m_pLogoCtrl->SetBitmap(m_bmpFrames[m_nTicks % 4]);
        m_pLogoCtrl->Invalidate(FALSE);
    }
    ++m_nTicks;
}

void DlgAbout::OnDestroy()
{
    KillTimer(m_nTimerId);
    CWnd::OnDestroy();
}
