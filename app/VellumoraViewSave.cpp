// The view's Save command: the sketch written to a picture file the user picks, in the format its
// extension names (JPEG for any extension but bmp and png).
//
// The new picture is written beside its target under a temporary name and takes the target's name
// only once it is whole. A full card or a failed encoder thus keeps an existing picture as it was
// and is told in a box; a target that cannot be replaced (read-only, in use) is told with the
// overwrite errors, and the temporary file goes again. Either way the sketch stays modified.
#include <cwchar>

#include "app/SipButton.h"
#include "app/VellumoraView.h"
#include "controls/DlgPickFile.h"
#include "controls/WndDrawPad.h"
#include "lib/posix_shim.h"
#include "settings/Settings.h"

namespace {

constexpr const wchar_t* kPictureFilter = L".*[Bb][Mm][Pp]$|.*[Jj][Pp][Gg]|.*[Jj][Pp][Ee][Gg]|.*[Pp][Nn][Gg]$";
constexpr const wchar_t* kSaveExtensions = L".bmp|.jpg|.png";
constexpr int kJpegExtensionIndex = 1;

// The text after the path's last '.', empty when it has none.
CString ExtensionOf(const CString& path)
{
    int dot = path.ReverseFind(L'.');
    return dot >= 0 ? path.Mid(dot + 1) : CString();
}

CString OverwriteErrorText(const CString& path, DWORD error)
{
    const wchar_t* name = path;
    CString text;
    if (error == ERROR_SHARING_VIOLATION)
        text.Format(L"Error overwrite file:\n%ls\nSharing Violation", name);
    else if (error == ERROR_ACCESS_DENIED)
        text.Format(L"Error overwrite file:\n%ls\nAccess Denied", name);
    else
        text.Format(L"Error overwrite file:\n%ls\nSystem Error Code:\n%d", name, static_cast<int>(error));
    return text;
}

// A new empty file in the target's folder, for the picture to be written to; empty when the
// folder cannot take one.
CString TemporaryFileBeside(const CString& path)
{
    int slash = path.ReverseFind(L'\\');
    CString folder = slash >= 0 ? path.Left(slash + 1) : CString(L"\\");
    wchar_t name[MAX_PATH] = {};
    if (::GetTempFileNameW(folder, L"skt", 0, name) == 0)
        return CString();
    return CString(name);
}

} // namespace

void CVellumoraView::OnFileSave()
{
    SipButtonGuard sip;
    CSettings* settings = GetSettings();

    DlgPickFile picker(settings->GetLastSavePath(), this, DlgPickFile::kSaveMode);
    picker.SetFilter(kPictureFilter);
    picker.SetExtensionList(kSaveExtensions, kJpegExtensionIndex);
    if (picker.DoModal() != IDOK)
        return;

    CString path = picker.GetSelectedPath();
    path.Trim();
    const bool replacing = PosixAccess(path, 0) == 0;
    if (replacing && !AskYesNo(L"Overwrite existing file ?"))
        return;

    CString temporary = TemporaryFileBeside(path);
    int written = -1;
    if (!temporary.IsEmpty()) {
        CString extension = ExtensionOf(path);
        if (extension.CompareNoCase(L"bmp") == 0)
            written = m_pDrawPad->SaveBmp(temporary);
        else if (extension.CompareNoCase(L"png") == 0)
            written = m_pDrawPad->SavePng(temporary);
        else
            written = m_pDrawPad->SaveJpeg(temporary, m_nJpegQuality, settings->GetJpegSubSample());
    }

    if (written == 0) {
        if (!::MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            DWORD error = ::GetLastError();
            ::DeleteFileW(temporary);
            m_pDrawPad->SetModified(true); // written, but not where the user asked
            ::MessageBoxW(m_hWnd, OverwriteErrorText(path, error), AfxGetAppName(), MB_OK);
            return;
        }
    } else {
        if (!temporary.IsEmpty())
            ::DeleteFileW(temporary);
        CString text;
        text.Format(replacing ? L"Error write file:\n%ls\nThe sketch was not saved,\nthe existing file is unchanged"
                              : L"Error write file:\n%ls\nThe sketch was not saved",
                    static_cast<const wchar_t*>(path));
        ::MessageBoxW(m_hWnd, text, AfxGetAppName(), MB_OK);
    }

    // After every write, as the user asked for it: the picker opens here next time.
    settings->AddRecentFile(path);
    settings->SetLastSaveFile(path);
    settings->SetLastSavePath(picker.GetSelectedFolder());
}
