// The System page (what it shows of the record, what it stores when left, the skin folders it
// lists) and the network page, which the sheet never shows but which keeps the proxy settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/PropertyProxy.h"
#include "resources/resource.h"
#include "tests/app/config_sheet_fixture.h"

namespace {

using namespace test_support;

std::vector<std::wstring> ListItems(HWND combo)
{
    std::vector<std::wstring> items;
    int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

class SystemPageTest : public ConfigSheetTest {
protected:
    void SetUp() override
    {
        ConfigSheetTest::SetUp();
        std::wstring skins = std::wstring(settings->GetSkinsFolder().GetString());
        ::CreateDirectoryW(skins.c_str(), nullptr);
        // ".git": a dot-folder is hidden on the host, so it is no plain folder either.
        for (const wchar_t* name : {L"Renaissance", L"Nocturne", L"Locked", L".git"})
            ::CreateDirectoryW((skins + name).c_str(), nullptr);
        // A folder that is also read-only is not a skin, nor is a file.
        ::SetFileAttributesW((skins + L"Locked").c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
        HANDLE file = ::CreateFileW((skins + L"note.bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        ::CloseHandle(file);
    }

    // Opens the System tab; leaving the Pen page saves the file, which is then taken away again
    // so that the test sees whether the System page saves.
    void OpenSystemTab() { driver.TapTab(2).Then(DeleteSettingsFile); }
};

TEST_F(SystemPageTest, ShowsTheRecordAndStoresItWithoutSaving)
{
    settings->SetStartOpt(1);
    settings->SetCameraRes(1600, 1200);
    settings->SetJpegSubSample(3);
    settings->SetCameraRotation(-3);
    settings->SetSkinDefault(L"Nocturne");
    settings->SetBulbTimerDelay(6);
    settings->SetXButtonClose(true);
    settings->SetEmailImgExt(L"png");
    std::vector<std::wstring> shown;
    std::vector<std::wstring> skins;
    UINT closeCheck = 0;
    OpenSystemTab();
    driver.Then([&] {
        for (int id : {kStartList, kCameraResList, kJpegList, kRotationList, kSkinList, kDelayEdit, kEmailFormatList})
            shown.push_back(TextOf(SettingsSheetDriver::PageControl(id)));
        skins = ListItems(SettingsSheetDriver::PageControl(kSkinList));
        closeCheck =
            static_cast<UINT>(::SendMessageW(SettingsSheetDriver::PageControl(kCloseCheck), BM_GETCHECK, 0, 0));
    });
    driver.TapOk();
    EXPECT_EQ(RunSheet(), IDOK);
    EXPECT_EQ(
        shown,
        (std::vector<std::wstring>{L" Last Saved", L"1600x1200", L"Photo", L"Aspect", L"Nocturne", L"6", L"PNG"}));
    std::sort(skins.begin(), skins.end());
    EXPECT_EQ(skins, (std::vector<std::wstring>{L"Nocturne", L"Renaissance"}));
    EXPECT_EQ(closeCheck, UINT(BST_CHECKED));
    EXPECT_EQ(settings->GetEmailImgExt(), L"PNG") << "stored as the list writes it";
    EXPECT_EQ(settings->GetCameraRotation(), -3);
    EXPECT_EQ(settings->GetJpegSubSample(), 3);
    EXPECT_FALSE(SettingsFileExists()) << "the System page does not save";
}

TEST_F(SystemPageTest, ValuesTheListsDoNotHold)
{
    settings->SetStartOpt(5);
    settings->SetCameraRes(800, 600);
    settings->SetSkinDefault(L"Missing");
    settings->SetBulbTimerDelay(0);
    settings->SetCameraRotation(45);
    std::vector<int> selections;
    OpenSystemTab();
    driver.Then([&] {
        for (int id : {kStartList, kCameraResList, kSkinList, kRotationList})
            selections.push_back(
                static_cast<int>(::SendMessageW(SettingsSheetDriver::PageControl(id), CB_GETCURSEL, 0, 0)));
    });
    driver.TapOk();
    EXPECT_EQ(RunSheet(), IDOK);
    EXPECT_EQ(selections, (std::vector<int>{-1, -1, -1, 0})) << "an unknown rotation shows None";
    EXPECT_EQ(settings->GetStartOpt(), -1);
    EXPECT_EQ(settings->GetCameraXRes(), 800) << "a camera size off the list stays";
    EXPECT_EQ(settings->GetCameraYRes(), 600);
    EXPECT_EQ(settings->GetSkinDefault(), L"");
    EXPECT_EQ(settings->GetBulbTimerDelay(), 1);
    EXPECT_EQ(settings->GetCameraRotation(), 0);
}

TEST_F(SystemPageTest, ChoicesMadeOnThePageReachTheRecord)
{
    OpenSystemTab();
    driver.ChooseListItem(kStartList, L" Last Opened")
        .ChooseListItem(kCameraResList, L"2560x1920")
        .ChooseListItem(kJpegList, L"Line Art")
        .ChooseListItem(kRotationList, L"90 Right")
        .ChooseListItem(kSkinList, L"Nocturne")
        .TypeInto(kDelayEdit, L"0")
        .TapControl(kCloseCheck)
        .ChooseListItem(kEmailFormatList, L"BMP")
        .TapTab(0) // stored when the tab is left, and saved with the Pen page's values
        .TapOk();
    bool closeBefore = settings->GetXButtonClose();
    EXPECT_EQ(RunSheet(), IDOK);
    EXPECT_EQ(settings->GetStartOpt(), 2);
    EXPECT_EQ(settings->GetCameraXRes(), 2560);
    EXPECT_EQ(settings->GetCameraYRes(), 1920);
    EXPECT_EQ(settings->GetJpegSubSample(), 1);
    EXPECT_EQ(settings->GetCameraRotation(), 90);
    EXPECT_EQ(settings->GetSkinDefault(), L"Nocturne");
    EXPECT_EQ(settings->GetBulbTimerDelay(), 1);
    EXPECT_EQ(settings->GetXButtonClose(), !closeBefore);
    EXPECT_EQ(settings->GetEmailImgExt(), L"BMP");
    auto saved = SavedSettings();
    EXPECT_EQ(saved->GetSkinDefault(), L"Nocturne");
    EXPECT_EQ(saved->GetCameraRotation(), 90);
}

// Each rotation shows as its own item and each item stores its own value: the record is set to
// one row's value, and the next row's item is chosen.
TEST_F(SystemPageTest, EveryRotationShowsAndStoresItsOwnItem)
{
    struct Row {
        int value;
        const wchar_t* item;
    };
    const Row rows[] = {{0, L"None"}, {-90, L"90 Left"}, {90, L"90 Right"}, {-1, L"Ask"}, {-2, L"Auto"}, {-3, L"Aspect"}};
    const int count = static_cast<int>(std::size(rows));
    for (int i = 0; i < count; ++i) {
        const Row& shownRow = rows[i];
        const Row& chosenRow = rows[(i + 1) % count];
        SCOPED_TRACE(shownRow.item);
        settings->SetCameraRotation(shownRow.value);
        std::wstring shown;
        OpenSystemTab();
        driver.Then([&] { shown = TextOf(SettingsSheetDriver::PageControl(kRotationList)); })
            .ChooseListItem(kRotationList, chosenRow.item)
            .TapOk();
        EXPECT_EQ(RunSheet(), IDOK);
        EXPECT_EQ(shown, shownRow.item);
        EXPECT_EQ(settings->GetCameraRotation(), chosenRow.value) << chosenRow.item;
    }
}

// The network page asks for a template the resources do not hold; shown with the one that holds
// its controls, it behaves as it would in the sheet.
class ProxyPageTest : public ConfigSheetTest {};

TEST_F(ProxyPageTest, OpensOnDirectConnectWithFixedFieldsAndSavesTheAddressWhenLeft)
{
    settings->SetProxyIP(L"10.0.0.1");
    settings->SetProxyPort(L"8080");
    CPropertyProxy proxy;
    EXPECT_EQ(::FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_PROPERTY_PROXY), RT_DIALOG), nullptr);
    proxy.m_psp.pszTemplate = MAKEINTRESOURCEW(IDD_PROPERTY_NETWORK);
    CPropertySheet sheet(L"Config", host, 0);
    sheet.AddPage(&proxy);

    std::vector<bool> readOnly;
    auto readOnlyNow = [&] {
        for (int id : {1051, 1070})
            readOnly.push_back((::GetWindowLongW(SettingsSheetDriver::PageControl(id), GWL_STYLE) & ES_READONLY) != 0);
    };
    std::wstring shownAddress;
    UINT direct = 0;
    driver.Then([&] {
        shownAddress = TextOf(SettingsSheetDriver::PageControl(1051));
        direct = static_cast<UINT>(::SendMessageW(SettingsSheetDriver::PageControl(1065), BM_GETCHECK, 0, 0));
        readOnlyNow();
    });
    driver.TypeInto(1051, L"9").Then(readOnlyNow); // refused while read-only
    driver.TapControl(1069).Then(readOnlyNow);
    driver.TypeInto(1051, L"192.168.1.2", 20).TypeInto(1070, L"3128", 10);
    driver.TapControl(1065).Then(readOnlyNow);
    driver.TapOk();
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(shownAddress, L"10.0.0.1");
    EXPECT_EQ(direct, UINT(BST_CHECKED));
    EXPECT_EQ(readOnly, (std::vector<bool>{true, true, true, true, false, false, true, true}));
    EXPECT_EQ(settings->GetProxyIP(), L"192.168.1.2");
    EXPECT_EQ(settings->GetProxyPort(), L"3128");
    EXPECT_EQ(SavedSettings()->GetProxyIP(), L"192.168.1.2");
}

} // namespace
