/*
 * Builds the browser's image list from a bitmap strip and picks a row's image from its file
 * attributes. m_names runs parallel to the images, so both must grow together.
 */
#include "controls/FilePickerImages.h"

FilePickerImages::FilePickerImages()
{
    CBitmap strip;
    if (!strip.Attach(::LoadBitmap(AfxGetInstanceHandle(), L"IDB_FILEPICKER"))) {
        CWnd* main = AfxGetMainWnd();
        ::MessageBoxW(main ? main->GetSafeHwnd() : nullptr, L"IDB_FILEPICKER not Okay", L"Debug", MB_OK);
    }
    Create(16, 16, ILC_COLORDDB | ILC_MASK, 5, 4);
    // Pixels of this teal become the transparent mask.
    if (strip.GetSafeHandle())
        Add(&strip, RGB(0, 128, 128));
    for (const wchar_t* name : {L"ROM", L"My Pocket PC", L"File", L"Folder", L"My Documents"})
        m_names.emplace_back(name);
}

int FilePickerImages::IconForAttributes(const wchar_t*, DWORD attributes)
{
    // Tested before the directory bit, so a folder in ROM gets the Rom image.
    if (attributes & FILE_ATTRIBUTE_INROM)
        return Rom;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Folder;
    return File;
}

int FilePickerImages::AddIcon(HINSTANCE instance, UINT iconId, const wchar_t* name)
{
    HICON icon = ::LoadIcon(instance, MAKEINTRESOURCE(iconId));
    if (!icon) {
        CString text;
        text.Format(L"Unable to LoadIcon %d", iconId);
        ::MessageBoxW(nullptr, text, L"Debug", MB_OK);
        return -1;
    }
    int index = Add(icon);
    // A name is added only with its image, which keeps later indexes aligned.
    if (index != -1)
        m_names.emplace_back(name);
    ::DestroyIcon(icon);
    return index;
}
