/*
 * Runs a modal dialog whose template is written byte by byte in the constructor and whose single
 * child, the browser, is created in OnInitDialog. The filter and extension setters only store
 * their values, so they must be called before the dialog is shown to reach the browser. OnOK
 * copies the browser's path into m_selectedPath, which GetSelectedFolder later splits; until a
 * path has been copied there is no folder to return.
 */
#include "controls/DlgPickFile.h"

#include "controls/WndFilePicker.h"
#include "lib/cwstrext.h"
#include "lib/posix_shim.h"
#include "lib/split_path.h"

namespace {

constexpr DWORD kTemplateStyle = 0x82810000; // WS_POPUP | WS_CLIPCHILDREN | WS_BORDER | 0x00010000
constexpr DWORD kTabStopBit = 0x00010000;
constexpr UINT kBrowserId = 9001;
constexpr int kPathMax = 256;

// Writes the low byte first: 0x82810000 over 4 bytes becomes 00 00 81 82.
void PutLittleEndian(unsigned char* at, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

IMPLEMENT_DYNAMIC(DlgPickFile, CDialog)

BEGIN_MESSAGE_MAP(DlgPickFile, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

DlgPickFile::DlgPickFile(const wchar_t* initialFolder, CWnd* parent, int mode)
    : m_mode(mode), m_initialFolder(initialFolder ? initialFolder : L"")
{
    // Offsets 0, 14 and 16 are the style, width and height of a DLGTEMPLATE; the other bytes stay
    // zero from the member's initializer. The buffer belongs to the object, so it is still there
    // when the dialog is run after construction.
    PutLittleEndian(m_template + 0, kTemplateStyle, 4);
    PutLittleEndian(m_template + 14, 128, 2);
    PutLittleEndian(m_template + 16, 64, 2);
    InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_template), parent);
}

DlgPickFile::~DlgPickFile() { delete m_browser; }

void DlgPickFile::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL DlgPickFile::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A full-screen dialog: everything between the task bar and the soft-key bar below, whose
    // heights are not the caption's here (the task bar keeps its height on every screen).
    int top = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYDLGFRAME);
    if (HWND taskBar = ::FindWindow(L"HHTaskBar", nullptr)) {
        CRect bar;
        ::GetWindowRect(taskBar, &bar);
        top = bar.bottom;
    }
    int bottom = ::GetSystemMetrics(SM_CYSCREEN) - ::GetSystemMetrics(SM_CYMENU);
    SetWindowPos(nullptr, 0, top, ::GetSystemMetrics(SM_CXSCREEN), bottom - top, SWP_NOZORDER);

    m_browser = new WndFilePicker(AfxGetInstanceHandle(), static_cast<DWORD>(m_mode));
    CRect client;
    GetClientRect(&client);
    // Created without WS_VISIBLE, so the filter, extensions and first listing are in place before
    // ShowWindow reveals it.
    m_browser->Create(nullptr, L"WndFilePicker", WS_CHILD | kTabStopBit, client, this, kBrowserId);
    if (!m_filter.IsEmpty())
        m_browser->SetFilter(m_filter);
    if (!m_extensionList.IsEmpty())
        m_browser->SetExtensionList(m_extensionList, m_extensionIndex);
    // A folder gone since it was last used (a storage card not in the device now) gives way to
    // My Documents.
    if (!m_initialFolder.IsEmpty() && PosixAccess(m_initialFolder, 0) != 0)
        m_initialFolder = L"\\My Documents\\";
    m_browser->ListFolder(m_initialFolder);
    m_browser->ShowWindow(SW_SHOW);

    HMENU menu = ::CreateMenu();
    ::InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, IDOK, L"Ok");
    ::InsertMenuW(menu, 1, MF_BYPOSITION | MF_STRING, IDCANCEL, L"Close");
    SHMENUBARINFO bar{};
    bar.cbSize = 36;
    bar.hwndParent = m_hWnd;
    bar.dwFlags = SHCMBF_HMENU;
    bar.nToolBarId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(menu));
    bar.hInstRes = AfxGetInstanceHandle();
    ::SHCreateMenuBar(&bar);

    ::SHDoneButton(m_hWnd, SHDB_HIDE);
    ModifyStyle(0, kTabStopBit, SWP_NOSIZE);
    HWND sipButton = ::FindWindow(L"MS_SIPBUTTON", nullptr);
    if (sipButton)
        ::ShowWindow(sipButton, SW_SHOW);
    m_browser->FocusInput();
    // FALSE tells the dialog manager that focus has already been set, so it leaves the browser's
    // input focused.
    return FALSE;
}

void DlgPickFile::OnOK()
{
    // Any result but 1 keeps the dialog open with m_selectedPath unchanged.
    if (m_browser->ValidateEntry() != 1)
        return;
    m_selectedPath = m_browser->GetSelectedPath();
    if (WcsIsBlank(m_selectedPath)) {
        MessageBox(L"Please select a file", AfxGetAppName(), MB_OK);
        return;
    }
    CDialog::OnOK();
}

void DlgPickFile::OnCancel() { CDialog::OnCancel(); }

void DlgPickFile::OnSize(UINT type, int, int)
{
    int by = HIWORD(::GetDialogBaseUnits());
    // Converts 12 vertical dialog units to pixels: a base height of 16 gives 24, so a 640-pixel
    // screen leaves 592.
    int m = 12 * by / 8;
    int width = ::GetSystemMetrics(SM_CXSCREEN);
    int height = ::GetSystemMetrics(SM_CYSCREEN) - 2 * m;
    CDialog::OnSize(type, width, height);
    // A size message can arrive before OnInitDialog has made the browser, while the pointer is
    // still null.
    if (m_browser && m_browser->GetSafeHwnd())
        m_browser->MoveWindow(0, 0, width, height, TRUE);
}

CString DlgPickFile::GetSelectedFolder() const
{
    wchar_t folder[kPathMax], name[kPathMax], ext[kPathMax];
    SplitPath(m_selectedPath, folder, kPathMax, name, kPathMax, ext, kPathMax);
    return folder;
}

void DlgPickFile::HideSipButton()
{
    HWND sipButton = ::FindWindow(L"MS_SIPBUTTON", nullptr);
    if (sipButton)
        ::ShowWindow(sipButton, SW_HIDE);
}

CString DlgPickFile::GetPersonalFolder() const
{
    wchar_t path[MAX_PATH] = {};
    // Yields an empty string when the folder cannot be looked up.
    if (!::SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE))
        return CString();
    return path;
}
