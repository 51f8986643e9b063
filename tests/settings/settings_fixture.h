// A device root of its own for every settings test, with the program's folder in it, and the
// settings file's host path for reading and planting files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/device.h"
#include "platform/message_box/message_box_script.h"
#include "settings/Settings.h"

class SettingsFileTest : public ::testing::Test {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

protected:
    void SetUp() override;
    void TearDown() override;

    // The settings file, "\Program Files\Scrivelark\Scrivelark.xml", on the host.
    std::filesystem::path ConfigFile() const;
    void WriteConfig(const std::string& bytes) const;
    std::string ReadConfig() const;
    // The attributes of the saved file's element `name` (under the root), in file order.
    Attributes SavedAttributes(const char* element) const;
    // The message boxes shown since SetUp, by text.
    std::vector<std::wstring> BoxTexts() const;

    static std::string ReadFile(const std::filesystem::path& path);

    // The application object gives the loader's boxes their caption.
    CWinApp m_app{L"Scrive-Lark"};
    std::filesystem::path m_root;
    std::string m_previousRoot;
};
