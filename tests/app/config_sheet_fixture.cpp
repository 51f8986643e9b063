/*
 * Gives a test a global settings record and a visible host window, then hands control to DoModal,
 * which runs the steps queued on the driver against the open sheet. RunSheet builds the sheet from
 * the record as it stands, so a test changes the record first. SavedSettings loads a second record
 * from disk, which lets a test tell a stored value from a saved one.
 */
#include "tests/app/config_sheet_fixture.h"

namespace test_support {

namespace {
const wchar_t* const kSettingsFile = L"\\Program Files\\Scrivelark\\Scrivelark.xml";
}

void ConfigSheetTest::SetUp()
{
    ::CreateDirectoryW(L"\\Program Files", nullptr);
    ::CreateDirectoryW(L"\\Program Files\\Scrivelark", nullptr);
    ::CreateDirectoryW(L"\\My Documents", nullptr);
    settings = new CSettings;
    g_pSettings = settings;
    host = new CWnd;
    ASSERT_TRUE(host->CreateEx(0, nullptr, L"SheetHost", WS_POPUP | WS_VISIBLE,
                               CRect(0, 26, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)), nullptr,
                               0));
    screen.RunUntilIdle();
}

void ConfigSheetTest::TearDown()
{
    if (host) {
        host->DestroyWindow();
        delete host;
    }
    // Cleared before the record is freed, so code that still reads the global cannot follow a
    // dangling pointer.
    g_pSettings = nullptr;
    delete settings;
    EXPECT_EQ(screen.ScriptFailure(), "");
    EXPECT_TRUE(screen.ScriptDone()) << screen.StepsLeft() << " steps were not taken";
    HeadlessDeviceTest::TearDown();
}

INT_PTR ConfigSheetTest::RunSheet(const std::function<void(CDlgConfig&)>& check)
{
    CDlgConfig sheet(L"Config", host, 0);
    INT_PTR result = sheet.DoModal();
    if (check)
        check(sheet);
    return result;
}

bool ConfigSheetTest::SettingsFileExists() { return ::GetFileAttributesW(kSettingsFile) != INVALID_FILE_ATTRIBUTES; }

void ConfigSheetTest::DeleteSettingsFile() { ::DeleteFileW(kSettingsFile); }

std::unique_ptr<CSettings> ConfigSheetTest::SavedSettings()
{
    auto saved = std::make_unique<CSettings>();
    saved->Load();
    return saved;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[64] = {};
    ::GetWindowTextW(window, text, 64);
    return text;
}

} // namespace test_support
