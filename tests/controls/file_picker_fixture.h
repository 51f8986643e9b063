// A file browser on a headless device: a host window below the task bar holding a WndFilePicker,
// and helpers that make folders and files on the device root and read the list back.
#pragma once

#include <string>
#include <vector>

#include "controls/FilePickerList.h"
#include "controls/WndFilePicker.h"
#include "tests/support/headless_device.h"

namespace test_support {

class FilePickerTest : public HeadlessDeviceTest {
protected:
    static constexpr int kHostTop = 26;

    void SetUp() override;
    void TearDown() override;

    void CreateBrowser(DWORD modeFlags, const wchar_t* extensions = nullptr, int extensionIndex = 0);

    // Device paths; a file gets `size` bytes.
    static void MakeFolder(const std::wstring& path);
    static void MakeFile(const std::wstring& path, size_t size = 0);

    std::vector<std::wstring> Names() const;
    std::vector<int> Images() const;
    std::wstring Cell(int row, int column) const;
    std::wstring NameField() const;
    std::vector<std::wstring> ChooserEntries() const;
    int ChooserSelection() const { return browser->FolderChooser()->GetCurSel(); }
    // The centre of a row (or, for a row past the last, where it would be), in screen coordinates.
    POINT RowPoint(int row) const;
    void TypeName(const std::wstring& text);
    // A tap on the list: the list waits for a hold while the stylus is down, so the release comes
    // from the script while it waits.
    void TapAt(POINT at);

    CWnd* host = nullptr;
    WndFilePicker* browser = nullptr;
};

} // namespace test_support
