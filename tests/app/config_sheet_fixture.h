// The settings sheet on a headless device: the program's folder, a settings record, a full-screen
// host window for the sheet's parent, and a driver that taps and types into the open sheet.
#pragma once

#include <memory>
#include <string>

#include "app/DlgConfig.h"
#include "settings/Settings.h"
#include "tests/support/headless_device.h"
#include "tests/support/settings_sheet_driver.h"

namespace test_support {

class ConfigSheetTest : public HeadlessDeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the sheet from the record as it stands, runs it with the steps queued so far, and
    // returns DoModal's result; `check` runs after DoModal, while the sheet object still lives.
    INT_PTR RunSheet(const std::function<void(CDlgConfig&)>& check = nullptr);

    static bool SettingsFileExists();
    static void DeleteSettingsFile();
    // A record read back from the settings file.
    static std::unique_ptr<CSettings> SavedSettings();

    CWinApp app{L"Scrive-Lark"}; // gives the framework's message boxes their caption
    CSettings* settings = nullptr;
    CWnd* host = nullptr;
    SettingsSheetDriver driver{screen};
};

// A window's text.
std::wstring TextOf(HWND window);

// Page control ids.
enum : int {
    kThinEdit = 1000,
    kMediumEdit = 1001,
    kThickEdit = 1008,
    kEraserEdit = 1050,
    kCanvasSizeList = 1018,
    kFirstCanvasRadio = 1149,
    kFirstCanvasSwatch = 1153,
    kFirstPaletteSwatch = 1166,
    kStartList = 1148,
    kCameraResList = 1157,
    kJpegList = 1158,
    kRotationList = 1159,
    kSkinList = 1161,
    kDelayEdit = 1162,
    kCloseCheck = 1163,
    kEmailFormatList = 1165,
    kColorPicker = 1160,
};

} // namespace test_support
