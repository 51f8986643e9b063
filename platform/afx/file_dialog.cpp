// CFileDialog: the framework's file-name dialog, made from a template built in memory.
#include "platform/afx_docview.h"
#include "platform/device.h"
#include "platform/dialog/dialog_template.h"
#include "platform/win32_file.h"

// Asks the user for a file name in a small dialog and turns the answer into a full path. DoModal
// builds the template in memory and runs it, OnInitDialog puts in the suggested name, and OnOK
// completes and checks what was typed. OnOK stores the path in m_strPathName just before it ends
// the dialog, and GetFileName and GetFileExt cut their answers out of that string.
IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// One control of a predefined class (0x80 button, 0x81 edit, 0x82 static).
platform::DialogItemTemplate Control(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
                                     const wchar_t* title)
{
    platform::DialogItemTemplate item;
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    // The class is given by its number instead of by a name, so ordinal is the part that counts.
    item.windowClass.isOrdinal = true;
    item.windowClass.ordinal = classAtom;
    item.title.text = title;
    return item;
}

constexpr WORD kButton = 0x80;
constexpr WORD kEdit = 0x81;
constexpr WORD kStatic = 0x82;

// A folder of that name does not count as an existing file.
bool FileExists(const CString& path)
{
    DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

// Null strings are stored as empty ones, so the later code tests IsEmpty and needs no null checks.
CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_dwFlags(dwFlags),
      m_strDefExt(lpszDefExt ? lpszDefExt : L""),
      m_strFileName(lpszFileName ? lpszFileName : L""),
      m_strFilter(lpszFilter ? lpszFilter : L"")
{
    m_pParentWnd = pParentWnd;
}

INT_PTR CFileDialog::DoModal()
{
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    t.cx = 140;
    t.cy = 48;
    t.title = m_bOpenFileDialog ? L"Open" : L"Save As";
    t.hasFont = true;
    t.pointSize = 8;
    t.typeface = L"MS Shell Dlg";
    t.items = {
        Control(SS_LEFT, 4, 6, 28, 10, kNameLabel, kStatic, L"Name:"),
        Control(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 34, 4, 102, 12, kNameEdit, kEdit, L""),
        Control(BS_DEFPUSHBUTTON | WS_TABSTOP, 34, 28, 48, 14, IDOK, kButton, L"OK"),
        Control(BS_PUSHBUTTON | WS_TABSTOP, 88, 28, 48, 14, IDCANCEL, kButton, L"Cancel"),
    };
    // The template bytes are kept in a member, so the pointer handed to InitModalIndirect stays
    // good while the dialog runs.
    m_template = platform::WriteDialogTemplate(t);
    if (!InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_template.data()), m_pParentWnd))
        return -1;
    return CDialog::DoModal();
}

BOOL CFileDialog::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    SetDlgItemText(kNameEdit, m_strFileName);
    return result;
}

// The name becomes a path: "\My Documents\" before a name without a folder, the default extension
// after a name without one. An existing file is replaced only when the user agrees.
void CFileDialog::OnOK()
{
    CString name;
    GetDlgItemText(kNameEdit, name);
    name.Trim();
    // Returning without EndDialog keeps the dialog open, as the two refusals below also do. It
    // also guarantees that name[0] exists in the next step.
    if (name.IsEmpty())
        return;
    CString path = name[0] == L'\\' ? name : CString(platform::kMyDocumentsFolder) + L"\\" + name;
    // Only the part after the last backslash is searched for a dot, so a dot in a folder name does
    // not count. With the default extension "txt", "\a.b\notes" becomes "\a.b\notes.txt", while
    // "notes.doc" keeps its own extension.
    CString file = path.Mid(path.ReverseFind(L'\\') + 1);
    if (!m_strDefExt.IsEmpty() && file.Find(L'.') < 0)
        path += (m_strDefExt[0] == L'.' ? L"" : L".") + m_strDefExt;
    bool exists = FileExists(path);
    if (m_bOpenFileDialog && (m_dwFlags & OFN_FILEMUSTEXIST) && !exists) {
        AfxMessageBox(path + L"\nFile not found.\nPlease verify the correct file name was given.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_bOpenFileDialog && (m_dwFlags & OFN_OVERWRITEPROMPT) && exists &&
        AfxMessageBox(path + L" already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    m_strPathName = path;
    EndDialog(IDOK);
}

CString CFileDialog::GetFileName() const { return m_strPathName.Mid(m_strPathName.ReverseFind(L'\\') + 1); }

CString CFileDialog::GetFileExt() const
{
    CString file = GetFileName();
    // The last dot decides, so "a.tar.gz" gives "gz", without the dot. A name with no dot gives an
    // empty string.
    int dot = file.ReverseFind(L'.');
    return dot < 0 ? CString() : file.Mid(dot + 1);
}
