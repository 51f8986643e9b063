#include "controls/WndFilePicker.h"

#include <cwchar>

#include "controls/FilePickerList.h"
#include "controls/WaitCursor.h"
#include "lib/cwstrext.h"
#include "lib/posix_shim.h"
#include "lib/regexp.h"
#include "lib/split_path.h"

namespace {

constexpr int kPathMax = 256;
constexpr UINT kListStyleFullRow = 0x20;
constexpr int kColumnFormat = 14;

// Whether an entry names a file: what follows its last backslash, once its extension (the last
// "." and what follows) is taken away, is neither empty nor begins with a "." (a folder alone, an
// extension alone and a dot-name would all give a hidden file named by the extension).
bool NamesAFile(const CString& text)
{
    CString name = text.Mid(text.ReverseFind(L'\\') + 1);
    int dot = name.ReverseFind(L'.');
    if (dot >= 0)
        name = name.Left(dot);
    return !name.IsEmpty() && name[0] != L'.';
}

} // namespace

CString FilePickerSizeText(DWORD sizeHigh, DWORD sizeLow)
{
    static const wchar_t* const kUnits[] = {L"BOG", L"B", L"KB", L"MB", L"GB", L"TB"};
    unsigned value = sizeLow;
    int unit = 1;
    if (sizeHigh != 0) {
        value = sizeHigh;
        unit = 0;
    } else {
        while (value > 1000) {
            value /= 1000;
            ++unit;
        }
    }
    if (value == 0)
        return CString();
    // The number as "%d" writes it, a space and the unit: one text a row in a folder of
    // thousands, so made by hand rather than through the formatter.
    wchar_t text[32];
    wchar_t* end = text + 16;
    wchar_t* digits = end;
    int number = static_cast<int>(value);
    unsigned magnitude = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    do {
        *--digits = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *--digits = L'-';
    *end++ = L' ';
    for (const wchar_t* u = kUnits[unit]; *u; ++u)
        *end++ = *u;
    return CString(digits, static_cast<int>(end - digits));
}

IMPLEMENT_DYNAMIC(WndFilePicker, CWnd)

BEGIN_MESSAGE_MAP(WndFilePicker, CWnd)
    ON_WM_CREATE()
    ON_CONTROL(CBN_SELCHANGE, WndFilePicker::kFolderId, OnFolderSelChange)
    ON_CONTROL(CBN_SELCHANGE, WndFilePicker::kExtensionId, OnExtensionSelChange)
    ON_NOTIFY(NM_CLICK, WndFilePicker::kListId, OnListClick)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

WndFilePicker::WndFilePicker(HINSTANCE, DWORD modeFlags) : m_modeFlags(modeFlags)
{
    WIN32_FIND_DATAW card{};
    HANDLE search = ::FindFirstFlashCard(&card);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            m_cardNames.emplace_back(card.cFileName);
            ++m_fixedEntries;
        } while (::FindNextFlashCard(search, &card) && card.cFileName[0] != L'\0');
        ::FindClose(search);
    }
    wchar_t personal[MAX_PATH] = {};
    if (::SHGetSpecialFolderPath(nullptr, personal, CSIDL_PERSONAL, FALSE))
        m_personalName = personal + (personal[0] ? 1 : 0);
}

WndFilePicker::~WndFilePicker()
{
    delete m_filter;
    delete m_list;
    delete m_folders;
    delete m_name;
    delete m_extensions;
}

void WndFilePicker::SetFilter(const wchar_t* pattern)
{
    delete m_filter;
    m_filter = new RegExp(pattern);
}

void WndFilePicker::SetExtensionList(const wchar_t* list, int index)
{
    m_extensionList = list;
    m_extensions->ResetContent();
    CString rest = list;
    while (!rest.IsEmpty()) {
        int bar = rest.Find(L'|');
        m_extensions->AddString(bar < 0 ? rest : rest.Left(bar));
        rest = bar < 0 ? CString() : rest.Mid(bar + 1);
    }
    m_extensions->SetCurSel(index);
    // The chooser's drop-down height counts the extensions, which the layout made at creation did
    // not know yet: laid out again, its list has room for every one of them.
    if (!(m_modeFlags & kOpenMode) && GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        Layout layout = ComputeLayout(client.Width(), client.Height());
        m_extensions->MoveWindow(&layout.extensions, TRUE);
    }
}

WndFilePicker::Layout WndFilePicker::ComputeLayout(int cx, int cy)
{
    LONG units = ::GetDialogBaseUnits();
    int bx = LOWORD(units);
    int by = HIWORD(units);
    m_rowHeight = 11 * bx / 4;
    m_extensionWidth = 28 * by / 8;
    int h = m_rowHeight;
    int e = m_extensionWidth;
    int w = cx - 4;

    Layout layout{};
    layout.folders = RECT{2, 0, 2 + w, 6 * h};
    int y1 = h + 1;
    int f = w - e - (2 * by / 8);
    layout.name = RECT{3, y1, 3 + f, y1 + 12 * bx / 4};
    int bars = WcsCountChar(m_extensionList, L'|', m_extensionList.GetLength());
    int extLeft = 2 + f + by / 8;
    layout.extensions = RECT{extLeft, y1, extLeft + e, y1 + h * (bars + 2)};
    int y2 = y1 + h + 1;
    layout.list = RECT{2, y2, 2 + w, cy};
    if (m_modeFlags & kOpenMode) {
        layout.name.right = layout.extensions.right;
        layout.extensions = RECT{0, 0, 1, 1};
    }
    return layout;
}

int WndFilePicker::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    Layout layout = ComputeLayout(create->cx, create->cy);

    m_name = new CEdit;
    m_name->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, layout.name, this, kNameId);
    m_extensions = new CComboBox;
    m_extensions->Create(WS_CHILD | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST, layout.extensions, this, kExtensionId);
    m_folders = new CComboBox;
    m_folders->Create(WS_CHILD | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST, layout.folders, this, kFolderId);
    m_list = new FilePickerList(this);
    m_list->Create(WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS,
                   layout.list, this, kListId);

    if (m_modeFlags & kOpenMode)
        m_name->SetReadOnly(TRUE);
    else
        m_extensions->ShowWindow(SW_SHOW);
    m_name->ShowWindow(SW_SHOW);

    m_folders->AddString(L"My Pocket PC");
    if (!m_personalName.IsEmpty())
        m_folders->AddString(m_personalName);
    for (const CString& card : m_cardNames)
        m_folders->AddString(card);
    m_folders->SetCurSel(0);
    m_folders->ShowWindow(SW_SHOW);

    m_list->SetExtendedStyle(kListStyleFullRow);
    m_list->SetImageList(&m_images, LVSIL_SMALL);
    int width = layout.list.right - layout.list.left;
    m_list->InsertColumn(0, L"Name", kColumnFormat, 2 * width / 3);
    m_list->InsertColumn(1, L"Date", kColumnFormat, width / 3);
    m_list->InsertColumn(2, L"Size", kColumnFormat, width / 3);
    m_list->ShowWindow(SW_SHOW);
    return 0;
}

void WndFilePicker::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (!m_list)
        return;
    Layout layout = ComputeLayout(cx, cy);
    m_name->MoveWindow(&layout.name, TRUE);
    if (!(m_modeFlags & kOpenMode))
        m_extensions->MoveWindow(&layout.extensions, TRUE);
    m_folders->MoveWindow(&layout.folders, TRUE);
    m_list->MoveWindow(&layout.list, TRUE);
}

BOOL WndFilePicker::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc->GetSafeHdc(), &client, ::GetSysColorBrush(COLOR_WINDOW));
    return TRUE;
}

int WndFilePicker::GetItemIcon(int row) const
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    if (row < 0 || !m_list->GetItem(&item))
        return -1;
    return item.iImage;
}

int WndFilePicker::ListFolder(const wchar_t* folder)
{
    WaitCursor wait(IDC_WAIT); // while the folder is read
    CString text = folder ? folder : L"";
    m_list->DeleteAllItems();
    m_rowsWhenCounted = -1;
    m_currentFolder.Empty();
    if (text.IsEmpty())
        return -1;
    SyncFolderCombo(text);
    if (text != L"\\")
        m_list->InsertItem(0, L"..", FilePickerImages::Folder);
    if (text[text.GetLength() - 1] != L'\\')
        text += L'\\';
    m_currentFolder = text;

    WIN32_FIND_DATAW record{};
    HANDLE search = ::FindFirstFileW(m_currentFolder + L"*", &record);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    // Hidden while the rows go in, so that none of them is drawn before the list is whole. Once
    // around the whole listing: hiding and showing a window repaints what lies under it, which
    // per row would cost more than the rows themselves in a folder of thousands.
    m_list->ShowWindow(SW_HIDE);
    do
        AddFindRecord(record);
    while (::FindNextFileW(search, &record));
    ::FindClose(search);
    m_list->ShowWindow(SW_SHOW);
    return 0;
}

void WndFilePicker::AddFindRecord(const WIN32_FIND_DATAW& record)
{
    if (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        InsertFolderItem(record);
    else if (!m_filter || m_filter->Match(record.cFileName) > 0)
        InsertFileItem(record);
}

void WndFilePicker::SetDateText(int row, const FILETIME& lastWrite)
{
    FILETIME local{};
    SYSTEMTIME time{};
    wchar_t date[255] = {};
    ::FileTimeToLocalFileTime(&lastWrite, &local);
    ::FileTimeToSystemTime(&local, &time);
    ::GetDateFormat(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 255);
    m_list->SetItemText(row, 1, date);
}

// The folder rows come first, of the list's `count` rows. Where they ended last time is checked first (two rows), and found
// again by halving when rows came or went in between: in a folder of thousands a row-by-row look
// at every insertion would cost the square of the rows.
int WndFilePicker::FolderRowCount(int count) const
{
    // Rows go in only here; while the count is what it was after the last of them, so is the
    // boundary.
    if (count == m_rowsWhenCounted)
        return m_folderRows;
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (GetItemIcon(mid) == FilePickerImages::Folder)
            lo = mid + 1;
        else
            hi = mid;
    }
    m_folderRows = lo;
    m_rowsWhenCounted = count;
    return lo;
}

int WndFilePicker::CompareRowName(int row, const wchar_t* name) const
{
    // Every row's name is a found file's name or "..": it fits the find record's name field.
    wchar_t text[MAX_PATH + 1];
    m_list->GetItemText(row, 0, text, MAX_PATH + 1);
    return std::wcscmp(text, name);
}

void WndFilePicker::InsertFolderItem(const WIN32_FIND_DATAW& record)
{
    // After the folder rows whose names sort before or equal to the new one ("..", first, sorts
    // before every name), found by halving: the folder rows are already in name order.
    int lo = 0;
    int hi = FolderRowCount(m_list->GetItemCount());
    // As with files, a new folder most often goes after the last folder row.
    if (lo < hi && CompareRowName(hi - 1, record.cFileName) <= 0)
        lo = hi;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (CompareRowName(mid, record.cFileName) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    int row = m_list->InsertItem(lo, record.cFileName, FilePickerImages::Folder);
    if (row >= 0) {
        ++m_folderRows;
        ++m_rowsWhenCounted;
    }
    SetDateText(row, record.ftLastWriteTime);
}

void WndFilePicker::InsertFileItem(const WIN32_FIND_DATAW& record)
{
    int hi = m_list->GetItemCount();
    int lo = FolderRowCount(hi);
    // The folder search hands out names in the order the rows keep, so a new row most often goes
    // after the last one: that is looked at first, and halving is left for the rest.
    if (lo < hi && CompareRowName(hi - 1, record.cFileName) < 0)
        lo = hi;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (CompareRowName(mid, record.cFileName) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    int image = FilePickerImages::IconForAttributes(record.cFileName, record.dwFileAttributes);
    int row = m_list->InsertItem(lo, record.cFileName, image);
    if (row >= 0)
        ++m_rowsWhenCounted;
    SetDateText(row, record.ftLastWriteTime);
    m_list->SetItemText(row, 2, FilePickerSizeText(record.nFileSizeHigh, record.nFileSizeLow));
}

void WndFilePicker::SyncFolderCombo(const wchar_t* path)
{
    int length = static_cast<int>(std::wcslen(path));
    if (std::wcscmp(path, L"\\") == 0) {
        m_folders->SetCurSel(0);
        return;
    }
    if (length > 1) {
        int n = path[length - 1] == L'\\' ? length - 2 : length - 1;
        if (!m_personalName.IsEmpty() && std::wcsncmp(path + 1, m_personalName, n) == 0) {
            m_folders->SetCurSel(1);
            return;
        }
        for (size_t k = 0; k < m_cardNames.size(); ++k) {
            if (std::wcsncmp(path + 1, m_cardNames[k], n) == 0) {
                m_folders->SetCurSel(2 + static_cast<int>(k));
                return;
            }
        }
    }
    int found = m_folders->FindStringExact(-1, path);
    if (found != CB_ERR) {
        m_folders->SetCurSel(found);
        return;
    }
    // A full chooser gives up the entry before its last one, which keeps the first folder that
    // reached the end. With so many storage cards that this entry is a card's, the oldest visited
    // folder makes room instead: a card's entry always stays, and the folder visited last is
    // always there.
    int count = m_folders->GetCount();
    if (count > m_historyLimit) {
        if (m_historyLimit - 1 >= m_fixedEntries)
            m_folders->DeleteString(m_historyLimit - 1);
        else if (count > m_fixedEntries)
            m_folders->DeleteString(count - 1);
    }
    int index = m_folders->InsertString(m_fixedEntries, path);
    m_folders->SetCurSel(index);
}

void WndFilePicker::OnFolderSelChange()
{
    CString text;
    int chosen = m_folders->GetCurSel();
    if (chosen < 0)
        return;
    m_folders->GetLBText(chosen, text);
    if (text == L"My Pocket PC") {
        ListFolder(L"\\");
        return;
    }
    if (!m_personalName.IsEmpty() && text == m_personalName) {
        ListFolder(L"\\" + text);
        return;
    }
    for (const CString& card : m_cardNames) {
        if (text == card) {
            ListFolder(L"\\" + text);
            return;
        }
    }
    ListFolder(text);
}

void WndFilePicker::OnListClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    CString name = row >= 0 ? m_list->GetItemText(row, 0) : CString();
    if (GetItemIcon(row) == FilePickerImages::Folder) {
        if (name != L"..") {
            ListFolder(m_currentFolder + name + L"\\");
            return;
        }
        CString up = m_currentFolder;
        if (up.GetLength() > 1 && up[up.GetLength() - 1] == L'\\')
            up = up.Left(up.GetLength() - 1);
        int slash = up.ReverseFind(L'\\');
        ListFolder(slash >= 0 ? m_currentFolder.Left(slash + 1) : up);
        return;
    }
    m_selectedPath = m_currentFolder + name;
    // A file's row names exactly that file, blanks and extension as listed; a tap beside the rows
    // names only the folder.
    m_tappedPath = row >= 0 ? m_selectedPath : CString();
    m_name->SetWindowText(m_selectedPath);
    wchar_t folder[kPathMax], file[kPathMax], ext[kPathMax];
    SplitPath(m_selectedPath, folder, kPathMax, file, kPathMax, ext, kPathMax);
    m_extensions->SelectString(-1, CString(L".") + ext);
}

void WndFilePicker::OnExtensionSelChange()
{
    CString text;
    m_name->GetWindowText(text);
    // Without a file name there is nothing to give the extension to: the name typed next gets it
    // at OK.
    if (!NamesAFile(text))
        return;
    // A tapped row that has the chosen extension keeps its name as listed, blanks and all.
    if (!m_tappedPath.IsEmpty() && text == m_tappedPath && HasChosenExtension(text))
        return;
    ApplyExtension(text);
}

bool WndFilePicker::HasChosenExtension(const CString& path) const
{
    CString extension;
    m_extensions->GetWindowText(extension);
    extension.Trim();
    CString name = path.Mid(path.ReverseFind(L'\\') + 1);
    name.TrimRight();
    int dot = name.ReverseFind(L'.');
    return dot >= 0 && !extension.IsEmpty() && name.Mid(dot) == extension;
}

void WndFilePicker::ApplyExtension(CString& text)
{
    CString extension;
    m_extensions->GetWindowText(extension);
    int nameStart = text.ReverseFind(L'\\') + 1;
    int dot = text.ReverseFind(L'.');
    if (dot >= nameStart)
        text = text.Left(dot);
    text += extension;
    m_name->SetWindowText(text);
}

int WndFilePicker::ValidateEntry()
{
    CString text;
    m_name->GetWindowText(text);
    // The row the user tapped, unchanged since: its name as listed, not trimmed (a name may end in
    // a blank on a host folder, and trimmed it would name the file beside it). Saving, it gets the
    // chosen extension as a typed name does, unless it has that extension already, blanks at its
    // end aside: then it names the tapped file itself.
    if (!m_tappedPath.IsEmpty() && text == m_tappedPath) {
        m_selectedPath = m_tappedPath;
        if (!(m_modeFlags & kOpenMode) && !HasChosenExtension(m_selectedPath)) {
            ApplyExtension(m_selectedPath);
            m_selectedPath.Trim(); // as for a typed name: blanks around the chosen extension
            m_name->SetWindowText(m_selectedPath);
        }
        return 1;
    }
    text.Trim();
    if (text.IsEmpty())
        return 2;
    CString path = text[0] == L'\\' ? text : m_currentFolder + text;
    if (text.FindOneOf(L"?*") >= 0) {
        ListPattern(path);
        return 2;
    }
    // A save needs a file name: an entry without one is as empty as no entry.
    if (!(m_modeFlags & kOpenMode) && !NamesAFile(path))
        return 2;
    m_selectedPath = path;
    if (!(m_modeFlags & kOpenMode)) {
        ApplyExtension(m_selectedPath);
        m_selectedPath.Trim(); // an extension chosen with blanks around it is the entry's too
    }
    m_name->SetWindowText(m_selectedPath);
    return 1;
}

int WndFilePicker::ListPattern(const wchar_t* patternPath)
{
    CString pattern = patternPath;
    wchar_t folder[kPathMax], file[kPathMax], ext[kPathMax];
    SplitPath(pattern, folder, kPathMax, file, kPathMax, ext, kPathMax);
    if (PosixAccess(folder, 0) != 0) {
        CString message;
        message.Format(L"Folder: '%ls'\ndoes not exists", folder);
        MessageBox(message, AfxGetAppName(), MB_OK);
        return -1;
    }
    WaitCursor wait(IDC_WAIT); // while the folder is read
    m_currentFolder = folder;
    if (m_currentFolder.IsEmpty() || m_currentFolder[m_currentFolder.GetLength() - 1] != L'\\')
        m_currentFolder += L'\\';
    m_list->DeleteAllItems();
    m_rowsWhenCounted = -1;
    SyncFolderCombo(m_currentFolder);
    if (std::wcscmp(folder, L"\\") != 0)
        m_list->InsertItem(0, L"..", FilePickerImages::Folder);

    WIN32_FIND_DATAW record{};
    HANDLE search = ::FindFirstFileW(m_currentFolder + L"*", &record);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    do {
        if (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            InsertFolderItem(record);
    } while (::FindNextFileW(search, &record));
    ::FindClose(search);

    search = ::FindFirstFileW(pattern, &record);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    do {
        if (!(record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            InsertFileItem(record);
    } while (::FindNextFileW(search, &record));
    ::FindClose(search);
    return 0;
}

bool WndFilePicker::ConfirmDelete(const CString& name)
{
    CString path = m_currentFolder + name;
    CString message;
    message.Format(L"Delete:\n'%ls' ?", static_cast<const wchar_t*>(path));
    // Only Yes deletes: a question taken away by the main window's close is not a Yes.
    if (MessageBox(message, AfxGetAppName(), MB_YESNO) != IDYES)
        return false;
    return ::DeleteFile(path) != FALSE;
}

void WndFilePicker::FocusInput()
{
    if (m_modeFlags & kOpenMode)
        m_list->SetFocus();
    else
        m_name->SetFocus();
}

void WndFilePicker::PostCancelToParent()
{
    CWnd* parent = GetParent();
    if (parent)
        parent->PostMessage(WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(m_hWnd));
}
