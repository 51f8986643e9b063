// The program's file browser: a folder chooser, a report list of the current folder's folders and
// files, a name field and, when saving, an extension chooser. Its host (the file-picker dialog)
// asks ValidateEntry whether the entry may close the dialog.
#pragma once

#include <vector>

#include "controls/FilePickerImages.h"
#include "platform/mfc.h"

class FilePickerList;
class RegExp;

class WndFilePicker : public CWnd {
    DECLARE_DYNAMIC(WndFilePicker)
public:
    enum : UINT { kFolderId = 9100, kListId = 9101, kNameId = 9102, kExtensionId = 9103 };
    enum : DWORD { kOpenMode = 0x1000 };

    WndFilePicker(HINSTANCE instance, DWORD modeFlags);
    ~WndFilePicker() override;

    void SetFilter(const wchar_t* pattern);
    void SetExtensionList(const wchar_t* list, int index);
    int ListFolder(const wchar_t* folder);
    int ValidateEntry();
    CString GetSelectedPath() const { return m_selectedPath; }
    void FocusInput();
    void PostCancelToParent();

    // Asks whether the file of the current folder may go, and deletes it on yes.
    bool ConfirmDelete(const CString& name);

    int ListPattern(const wchar_t* patternPath);
    int GetItemIcon(int row) const;

    // For tests and the host: the controls and what is listed.
    FilePickerList* List() const { return m_list; }
    CComboBox* FolderChooser() const { return m_folders; }
    CEdit* NameField() const { return m_name; }
    CComboBox* ExtensionChooser() const { return m_extensions; }
    const CString& CurrentFolder() const { return m_currentFolder; }
    int RowHeight() const { return m_rowHeight; }

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnFolderSelChange();
    void OnExtensionSelChange();
    void OnListClick(NMHDR* header, LRESULT* result);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    struct Layout {
        RECT folders, name, extensions, list;
    };
    Layout ComputeLayout(int cx, int cy);
    void SyncFolderCombo(const wchar_t* path);
    void AddFindRecord(const WIN32_FIND_DATAW& record);
    int FolderRowCount(int count) const;
    // wcscmp of row `row`'s name against `name`.
    int CompareRowName(int row, const wchar_t* name) const;
    void InsertFolderItem(const WIN32_FIND_DATAW& record);
    void InsertFileItem(const WIN32_FIND_DATAW& record);
    void SetDateText(int row, const FILETIME& lastWrite);
    void ApplyExtension(CString& text);
    // Whether the file-name part of `path`, blanks at its end aside, ends in the chosen extension.
    bool HasChosenExtension(const CString& path) const;

    FilePickerImages m_images;
    FilePickerList* m_list = nullptr;
    CComboBox* m_folders = nullptr;
    CEdit* m_name = nullptr;
    CComboBox* m_extensions = nullptr;
    CString m_selectedPath;
    CString m_tappedPath; // the path of the file row tapped last, as the name field then showed it
    CString m_currentFolder;
    std::vector<CString> m_cardNames;
    CString m_personalName;
    CString m_extensionList;
    RegExp* m_filter = nullptr;
    mutable int m_folderRows = 0;       // where the folder rows ended when last counted
    mutable int m_rowsWhenCounted = -1; // the list's rows then, and after the insertions since
    int m_historyLimit = 7;
    int m_fixedEntries = 2;
    DWORD m_modeFlags;
    int m_rowHeight = 1;
    int m_extensionWidth = 1;
};

// The size column's text: "" for 0 bytes, "999 B", "1 KB", "3 BOG" for sizes beyond 32 bits.
CString FilePickerSizeText(DWORD sizeHigh, DWORD sizeLow);
