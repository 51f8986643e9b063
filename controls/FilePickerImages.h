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

    std::vector<CString> m_names;
};
