// The modal, full-screen dialog through which the user picks a picture to open or a name to save
// under. It has no dialog resource: its template is built in memory and its whole client area is
// one file browser.
#pragma once

#include "platform/mfc.h"

class WndFilePicker;

class DlgPickFile : public CDialog {
    DECLARE_DYNAMIC(DlgPickFile)
public:
    enum { kSaveMode = 0, kOpenMode = 0x1000 };

    DlgPickFile(const wchar_t* initialFolder, CWnd* parent, int mode);
    ~DlgPickFile() override;

    void SetFilter(const wchar_t* pattern) { m_filter = pattern; }
    void SetExtensionList(const wchar_t* list, int index)
    {
        m_extensionList = list;
        m_extensionIndex = index;
    }
    const wchar_t* GetSelectedPath() const { return m_selectedPath; }
    CString GetSelectedFolder() const;
    void HideSipButton();
    CString GetPersonalFolder() const;

    WndFilePicker* Browser() const { return m_browser; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    // The 24 bytes of the template: style, extended style, no controls, 128 x 64 dialog units, no
    // menu, the default class, no title.
    alignas(4) unsigned char m_template[24] = {};
    int m_mode;
    WndFilePicker* m_browser = nullptr;
    CString m_filter;
    CString m_initialFolder;
    CString m_selectedPath;
    CString m_extensionList;
    int m_extensionIndex = 0;
};
