/*
 * Puts a WndFilePicker inside a host window on the headless device, fills the device with folders
 * and files for it to list, and reads its rows, cells, name field and folder chooser back as
 * standard strings and vectors. SetUp makes the host alone. A test calls CreateBrowser before it
 * uses a reader or an input helper that goes through `browser`, which is null until then. TearDown
 * removes both windows before the base class takes the device down.
 */
#include "tests/controls/file_picker_fixture.h"

#include "platform/message_box/message_box_script.h"

namespace test_support {

void FilePickerTest::SetUp()
{
    ::CreateDirectoryW(L"\\My Documents", nullptr);
    host = new CWnd;
    ASSERT_TRUE(
        host->CreateEx(0, nullptr, L"PickerHost", WS_POPUP | WS_VISIBLE, CRect(0, kHostTop, 480, 640), nullptr, 0));
    platform::ClearRecordedMessageBoxes();
}

void FilePickerTest::TearDown()
{
    if (host) {
        host->DestroyWindow();
        delete host;
    }
    // Destroying the host has already destroyed the child window, so just the C++ object is left.
    // If no browser was created, this deletes null, which does nothing.
    delete browser;
    platform::ClearMessageBoxScript();
    platform::ClearRecordedMessageBoxes();
    HeadlessDeviceTest::TearDown();
}

void FilePickerTest::CreateBrowser(DWORD modeFlags, const wchar_t* extensions, int extensionIndex)
{
    browser = new WndFilePicker(AfxGetInstanceHandle(), modeFlags);
    CRect client;
    host->GetClientRect(&client);
    ASSERT_TRUE(browser->Create(nullptr, L"WndFilePicker", WS_CHILD | WS_VISIBLE, client, host, 9001));
    if (extensions)
        browser->SetExtensionList(extensions, extensionIndex);
    screen.RunUntilIdle();
}

void FilePickerTest::MakeFolder(const std::wstring& path) { ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr)); }

void FilePickerTest::MakeFile(const std::wstring& path, size_t size)
{
    // CREATE_ALWAYS empties a file that is already there, so making it again still leaves exactly
    // `size` bytes.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::string bytes(size, 'x');
    DWORD written = 0;
    if (size) {
        ASSERT_TRUE(::WriteFile(file, bytes.data(), static_cast<DWORD>(size), &written, nullptr));
    }
    ::CloseHandle(file);
}

std::vector<std::wstring> FilePickerTest::Names() const
{
    std::vector<std::wstring> names;
    for (int row = 0; row < browser->List()->GetItemCount(); ++row)
        names.emplace_back(browser->List()->GetItemText(row, 0));
    return names;
}

std::vector<int> FilePickerTest::Images() const
{
    std::vector<int> images;
    for (int row = 0; row < browser->List()->GetItemCount(); ++row)
        images.push_back(browser->GetItemIcon(row));
    return images;
}

std::wstring FilePickerTest::Cell(int row, int column) const
{
    return std::wstring(browser->List()->GetItemText(row, column));
}

std::wstring FilePickerTest::NameField() const
{
    CString text;
    browser->NameField()->GetWindowText(text);
    return std::wstring(text);
}

std::vector<std::wstring> FilePickerTest::ChooserEntries() const
{
    std::vector<std::wstring> entries;
    for (int i = 0; i < browser->FolderChooser()->GetCount(); ++i) {
        CString text;
        browser->FolderChooser()->GetLBText(i, text);
        entries.emplace_back(text);
    }
    return entries;
}

POINT FilePickerTest::RowPoint(int row) const
{
    FilePickerList* list = browser->List();
    RECT first{};
    list->GetItemRect(list->GetTopIndex(), &first, LVIR_BOUNDS);
    int height = first.bottom - first.top;
    // Worked out from the top visible row's height rather than from the row's own rectangle, which
    // a row past the last lacks. With the top row at 0 and rows 20 high, row 3 gives first.top +
    // 60 + 10.
    POINT point{20, first.top + height * (row - list->GetTopIndex()) + height / 2};
    list->ClientToScreen(&point);
    return point;
}

void FilePickerTest::TypeName(const std::wstring& text) { browser->NameField()->SetWindowText(text.c_str()); }

void FilePickerTest::TapAt(POINT at)
{
    screen.AdvanceClock(1000); // apart from the tap before, so no double tap
    // Queued before the press, because the list is already waiting inside Press; ScriptDone then
    // shows that the release was used.
    screen.Script().Release(at);
    screen.Press(at);
    EXPECT_TRUE(screen.ScriptDone());
}

} // namespace test_support
