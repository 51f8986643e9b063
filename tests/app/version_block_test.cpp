/*
 * Reads the version block of the installed program module through the Win32 version calls and
 * checks the answers against known values. ModuleBlock does the size-then-read pair, and
 * VerQueryValueW then looks paths up inside those bytes. The values it hands back point into the
 * buffer, so the vector must outlive them. One test takes the module's block away, which is state
 * outside the fixture, so TearDown puts it back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/device.h"
#include "platform/program_module.h"
#include "platform/testing/version_block.h"
#include "platform/win32.h"

namespace {

class VersionBlock : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a test that removed the block cannot leave the next
    // one without it.
    void TearDown() override { platform::testing::ResetModuleVersionBlock(); }

    static std::vector<BYTE> ModuleBlock()
    {
        DWORD handle = 0;
        DWORD size = GetFileVersionInfoSizeW(platform::InstalledProgramModule().fileName.c_str(), &handle);
        std::vector<BYTE> block(size);
        // EXPECT, since a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(GetFileVersionInfoW(platform::InstalledProgramModule().fileName.c_str(), handle, size, block.data()));
        return block;
    }
};

TEST_F(VersionBlock, ProgramBlockHoldsItsTableAndFixedInfo)
{
    std::vector<BYTE> block = ModuleBlock();
    ASSERT_GT(block.size(), 100u);
    WORD length;
    std::memcpy(&length, block.data(), 2);
    EXPECT_EQ(length, block.size()); // the root node covers the whole block

    void* value = nullptr;
    UINT size = 0;
    // The table is named by language 0409 and code page 04E4. Case does not matter in the path,
    // but the code page does: 04B0 finds nothing.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904E4\\ProductVersion", &value, &size));
    EXPECT_STREQ(static_cast<const wchar_t*>(value), L"1.2.0.25");
    EXPECT_EQ(size, 9u); // characters with the terminator
    EXPECT_TRUE(VerQueryValueW(block.data(), L"\\stringfileinfo\\040904e4\\productversion", &value, &size));
    EXPECT_FALSE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\ProductVersion", &value, &size));

    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &size));
    ASSERT_EQ(size, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two parts, high word first: 0x00010002 is 1.2 and 0x00000019 is 0.25,
    // together 1.2.0.25.
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000019u);

    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &size));
    ASSERT_EQ(size, 4u);
    DWORD translation;
    std::memcpy(&translation, value, 4);
    // Language 0409 sits in the low word and code page 04E4 in the high word, the reverse of their
    // order in the table's name.
    EXPECT_EQ(translation, 0x04E40409u);
}

TEST_F(VersionBlock, OnlyTheModuleHasABlockAndShortBuffersAreRefused)
{
    DWORD handle = 0;
    EXPECT_EQ(GetFileVersionInfoSizeW(L"\\Windows\\other.exe", &handle), 0u);
    EXPECT_GT(GetFileVersionInfoSizeW(L"\\program files\\scrivelark\\SCRIVELARK.EXE", &handle), 0u);
    BYTE small[16];
    // The block takes more than 100 bytes, so 16 cannot hold it.
    EXPECT_FALSE(GetFileVersionInfoW(platform::InstalledProgramModule().fileName.c_str(), 0, sizeof small, small));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    platform::testing::SetModuleVersionBlock(std::nullopt);
    EXPECT_EQ(GetFileVersionInfoSizeW(platform::InstalledProgramModule().fileName.c_str(), &handle), 0u);
}

TEST_F(VersionBlock, DamagedBlocksAreNotReadPastTheirEnd)
{
    std::vector<BYTE> block = ModuleBlock();
    void* value = nullptr;
    UINT size = 0;
    // A string node claiming more than its parent holds.
    std::vector<BYTE> damaged = block;
    const wchar_t key[] = L"StringFileInfo";
    auto at = std::search(damaged.begin(), damaged.end(), reinterpret_cast<const BYTE*>(key),
                          reinterpret_cast<const BYTE*>(key) + sizeof key);
    ASSERT_NE(at, damaged.end());
    size_t node = static_cast<size_t>(at - damaged.begin()) - 8; // header and its padding before the key
    WORD huge = 0xFFF0;
    std::memcpy(damaged.data() + node, &huge, 2);
    EXPECT_FALSE(VerQueryValueW(damaged.data(), L"\\StringFileInfo\\040904E4\\ProductVersion", &value, &size));
    // A root shorter than its header.
    std::vector<BYTE> tiny(8, 0);
    // The low byte of the length: 4 is less than the 6 bytes of the header's three WORDs, though
    // the buffer holds 8.
    tiny[0] = 4;
    EXPECT_FALSE(VerQueryValueW(tiny.data(), L"\\", &value, &size));
}

} // namespace
