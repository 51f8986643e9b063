// The view's Save command: the sketch written to a picture file the user picks, in the format its
// extension names (JPEG for any extension but bmp and png).
//
// The picture writers replace a file whole (platform/file_replacement.h): the new picture is
// written beside its target and takes the target's name only once it is complete. An existing
// picture is therefore never deleted first. A target that cannot be replaced (read-only, in use)
// is told with the overwrite errors and nothing is remembered; a write that fails (a full card, a
// name the device refuses, a failed encoder) keeps an existing picture as it was, is told in a
// box, and the settings name the path as after any write. The sketch's modified flag changes only
// when the picture was written.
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

// The text after the path's last '.', without blanks around it (they name no other format),
// empty when it has none.
CString ExtensionOf(const CString& path)
{
    int dot = path.ReverseFind(L'.');
    CString extension = dot >= 0 ? path.Mid(dot + 1) : CString();
    extension.Trim();
    return extension;
}

CString OverwriteErrorText(const CString& path, DWORD error)
{
    CString text;
    text.Format(error == ERROR_SHARING_VIOLATION ? L"Error overwrite file:\n%ls\nSharing Violation"
                                                 : L"Error overwrite file:\n%ls\nAccess Denied",
                static_cast<const wchar_t*>(path));
    return text;
}

// A failed write: what became of the sketch and of the file that was there, and when the card
// had no room for the new picture beside the old one, that.
CString WriteErrorText(const CString& path, bool replacing, DWORD error)
{
    const wchar_t* format = nullptr;
    if (error == ERROR_DISK_FULL)
        format = replacing ? L"Error write file:\n%ls\nNot enough storage space for a new copy,\nthe sketch was not "
                             L"saved,\nthe existing file is unchanged"
                           : L"Error write file:\n%ls\nNot enough storage space,\nthe sketch was not saved";
    else
        format = replacing ? L"Error write file:\n%ls\nThe sketch was not saved,\nthe existing file is unchanged"
                           : L"Error write file:\n%ls\nThe sketch was not saved";
    CString text;
    text.Format(format, static_cast<const wchar_t*>(path));
    return text;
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

    // The picker trims what the user types; a listed name it hands over as it is, so that a file
    // whose name ends in a blank is not taken for its neighbour without one.
    CString path = picker.GetSelectedPath();
    const bool replacing = PosixAccess(path, 0) == 0;
    if (replacing && !AskYesNo(L"Overwrite existing file ?"))
        return;

    // The writers leave the reason for a failure as the last error.
    ::SetLastError(ERROR_SUCCESS);
    int written = -1;
    CString extension = ExtensionOf(path);
    if (extension.CompareNoCase(L"bmp") == 0)
        written = m_pDrawPad->SaveBmp(path);
    else if (extension.CompareNoCase(L"png") == 0)
        written = m_pDrawPad->SavePng(path);
    else
        written = m_pDrawPad->SaveJpeg(path, m_nJpegQuality, settings->GetJpegSubSample());

    if (written != 0) {
        DWORD error = ::GetLastError();
        if (replacing && (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)) {
            ::MessageBoxW(m_hWnd, OverwriteErrorText(path, error), AfxGetAppName(), MB_OK);
            return;
        }
        ::MessageBoxW(m_hWnd, WriteErrorText(path, replacing, error), AfxGetAppName(), MB_OK);
    }

    // After every write, as the user asked for it: the picker opens here next time.
    settings->AddRecentFile(path);
    settings->SetLastSaveFile(path);
    settings->SetLastSavePath(picker.GetSelectedFolder());
}
