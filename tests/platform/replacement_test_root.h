// A fresh device root for a test of the write-beside helper, run once with each kind of
// temporary: unnamed until the replace where the file system offers it, and named throughout
// (a FAT card), which is the kind a killed writer can leave behind.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/replacement_temporaries.h"
#include "tests/platform/file_test_root.h"

class ReplacementTestRoot : public FileTestRoot, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        FileTestRoot::SetUp();
        platform::testing::AllowUnnamedTemporaries(GetParam());
    }
    void TearDown() override
    {
        platform::testing::AllowUnnamedTemporaries(true);
        platform::testing::SetTemporaryNamedHook(nullptr);
        FileTestRoot::TearDown();
    }
};

inline std::string TemporaryKindName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Unnamed" : "Named";
}
