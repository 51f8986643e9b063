// The row images of the file browser: the five 16 x 16 pictures of the "IDB_FILEPICKER" strip and
// their names, in image order.
#pragma once

#include <vector>

#include "platform/mfc.h"

class FilePickerImages : public CImageList {
public:
    enum { Rom = 0, MyPocketPc = 1, File = 2, Folder = 3, MyDocuments = 4 };

    FilePickerImages();
    static int IconForAttributes(const wchar_t* name, DWORD attributes);
    // Appends the icon resource `iconId` of `instance` as a new image named `name`; its index, or
    // -1 after telling the user when the icon cannot be loaded.
    int AddIcon(HINSTANCE instance, UINT iconId, const wchar_t* name);

    std::vector<CString> m_names;
};
