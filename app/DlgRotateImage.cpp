#include "app/DlgRotateImage.h"

#include <algorithm>
#include <memory>

#include "controls/UI_ImgView.h"
#include "libmfcx/cldib.h"
#include "resources/resource.h"

namespace {

constexpr int kMargin = 20;
constexpr DWORD kTabStopBit = 0x00010000;

// The source turned by the choice, or null for no turn or a turn that failed.
std::unique_ptr<CLDIB> Turned(const CLDIB& picture, int choice)
{
    if (choice == DlgRotateImage::kLeft)
        return std::unique_ptr<CLDIB>(picture.Rotate(-90));
    if (choice == DlgRotateImage::kRight)
        return std::unique_ptr<CLDIB>(picture.Rotate(90));
    return nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(DlgRotateImage, CDialog)

BEGIN_MESSAGE_MAP(DlgRotateImage, CDialog)
    ON_CONTROL(CBN_SELCHANGE, IDC_ROTATION, OnSelChangeRotation)
END_MESSAGE_MAP()

DlgRotateImage::DlgRotateImage(CWnd* parent) : CDialog(IDD_ROTATE_IMAGE, parent) {}

DlgRotateImage::~DlgRotateImage() = default;

void DlgRotateImage::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL DlgRotateImage::OnInitDialog()
{
    CDialog::OnInitDialog();

    CRect listRect(0, 0, 0, 0);
    CComboBox list;
    if (list.Attach(::GetDlgItem(m_hWnd, IDC_ROTATION))) {
        list.AddString(L"None");
        list.AddString(L"90 Left");
        list.AddString(L"90 Right");
        list.SetCurSel(m_nChoice);
        list.GetWindowRect(&listRect);
        ScreenToClient(&listRect);
        list.Detach();
    }

    // The soft key "Ok" in place of the title bar's OK button. The bar comes first: on this
    // screen it lies over the bottom of the full-screen dialog, and the preview must end above it.
    HMENU menu = ::CreateMenu();
    ::InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, IDOK, L"Ok");
    SHMENUBARINFO bar{};
    bar.cbSize = 36;
    bar.hwndParent = m_hWnd;
    bar.dwFlags = SHCMBF_HMENU;
    bar.nToolBarId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(menu));
    bar.hInstRes = AfxGetInstanceHandle();
    ::SHCreateMenuBar(&bar);
    ::SHDoneButton(m_hWnd, SHDB_HIDE);

    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    int height = client.Height();
    if (bar.hwndMB != nullptr) {
        CRect barRect;
        ::GetWindowRect(bar.hwndMB, &barRect);
        ScreenToClient(&barRect);
        if (barRect.top < height)
            height = std::max(0, static_cast<int>(barRect.top));
    }

    // A square between the list and the bottom, a margin above and below it and at least one at
    // the sides.
    const int side = std::min(width - 2 * kMargin, height - 2 * kMargin - static_cast<int>(listRect.bottom));
    const int left = (width - side) / 2;
    const int top = height - kMargin - side;
    m_pPreview = new UI_ImgView;
    if (!m_pPreview->Create(nullptr, L"ImgView", WS_CHILD | WS_BORDER, CRect(left, top, left + side, top + side), this,
                            static_cast<UINT>(-1))) {
        m_pPreview = nullptr; // a failed creation has already deleted the object
    } else {
        UpdatePreview();
        m_pPreview->ShowWindow(SW_SHOWNORMAL);
    }

    ModifyStyle(0, kTabStopBit, SWP_NOSIZE);
    return TRUE;
}

void DlgRotateImage::UpdatePreview()
{
    if (m_pSource == nullptr || m_pPreview == nullptr)
        return;
    CRect client;
    m_pPreview->GetClientRect(&client);
    const int pw = client.Width(), ph = client.Height();
    const int sw = m_pSource->GetWidth(), sh = m_pSource->GetHeight();

    if (pw < sw || ph < sh) {
        // Only a copy the preview's size is ever turned, never the full picture.
        float scale =
            std::min(static_cast<float>(pw) / static_cast<float>(sw), static_cast<float>(ph) / static_cast<float>(sh));
        std::unique_ptr<CLDIB> shrunk(m_pSource->Shrink(static_cast<int>(static_cast<float>(sw) * scale),
                                                        static_cast<int>(static_cast<float>(sh) * scale)));
        if (!shrunk)
            return;
        std::unique_ptr<CLDIB> turned = Turned(*shrunk, m_nChoice);
        m_pPreview->ShowImage(turned ? turned.get() : shrunk.get());
        return;
    }
    std::unique_ptr<CLDIB> turned = Turned(*m_pSource, m_nChoice);
    m_pPreview->ShowImage(turned ? turned.get() : m_pSource);
}

int DlgRotateImage::SelectedChoice() const
{
    CComboBox list;
    int selection = -1;
    if (list.Attach(::GetDlgItem(m_hWnd, IDC_ROTATION))) {
        selection = list.GetCurSel();
        list.Detach();
    }
    return selection < 0 ? 0 : selection;
}

void DlgRotateImage::OnSelChangeRotation()
{
    m_nChoice = SelectedChoice();
    UpdatePreview();
}

void DlgRotateImage::OnOK()
{
    m_nChoice = SelectedChoice();
    EndDialog(IDOK);
}
