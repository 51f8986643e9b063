// A fresh, empty device root for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device.h"
#include "platform/testing/write_budget.h"
#include "platform/win32_file.h"

// Gives a test its own new temporary directory as the device root, with the write budget at -1,
// then puts the former root back and deletes the tree. Code under test reaches the directory
// through the platform's root setting, while Host and its two users reach the same files directly.
// A derived fixture that overrides SetUp or TearDown must call the one here.
class FileTestRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's, so the pattern has to be a mutable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "scrivelark-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_previousRoot = platform::DeviceRoot();
        platform::SetDeviceRoot(m_root);
        platform::testing::SetWriteBudget(-1);
    }
    void TearDown() override
    {
        platform::testing::SetWriteBudget(-1);
        platform::SetDeviceRoot(m_previousRoot);
        std::error_code ignored;
        // Read-only entries would stop the removal for an ordinary user.
        for (auto& entry : std::filesystem::recursive_directory_iterator(m_root, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string Host(const std::string& relative) const { return m_root + "/" + relative; }

    void WriteHostFile(const std::string& relative, const std::string& content) const
    {
        std::ofstream(Host(relative), std::ios::binary) << content;
    }

    std::string ReadHostFile(const std::string& relative) const
    {
        std::ifstream in(Host(relative), std::ios::binary);
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_root;
    std::string m_previousRoot;
};
