#include <gtest/gtest.h>

#include "lib/product_version.h"
#include "platform/program_module.h"
#include "platform/testing/version_block.h"
#include "platform/win32_version.h"

namespace {

class ProductVersion : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallProgramModule({L"\\Program Files\\Sketcher\\Sketcher.exe"}); }
    // The block and the program module are shared by the whole process, so both are put back for
    // the next test.
    void TearDown() override
    {
        platform::testing::ResetModuleVersionBlock();
        platform::InstallProgramModule({});
    }

    static void UseTables(std::vector<platform::testing::VersionStringTable> tables)
    {
        platform::testing::VersionInfo info;
        info.tables = std::move(tables);
        platform::testing::SetModuleVersionBlock(platform::testing::BuildVersionBlock(info));
    }
};

TEST_F(ProductVersion, NoBlockAtAllGivesNothing) { EXPECT_STREQ(GetProductVersion(), L""); }

TEST_F(ProductVersion, TablesAndTexts)
{
    // A table is named by language and code page in hexadecimal, so 040704B0 has the Unicode page
    // but is passed over for its language.
    struct Case {
        const char* why;
        std::vector<platform::testing::VersionStringTable> tables;
        std::wstring result;
    } cases[] = {
        {"the Unicode table alone", {{L"040904B0", {{L"ProductVersion", L"2.0"}}}}, L"2.0"},
        {"both tables: the Unicode one wins",
         {{L"040904E4", {{L"ProductVersion", L"1.0"}}}, {L"040904B0", {{L"ProductVersion", L"3.0"}}}},
         L"3.0"},
        {"commas and blanks", {{L"040904E4", {{L"ProductVersion", L"1, 2, 0, 25"}}}}, L"1.2.0.25"},
        {"no ProductVersion", {{L"040904E4", {{L"FileVersion", L"1.0"}}}}, L"???"},
        {"another language only", {{L"040704B0", {{L"ProductVersion", L"9.9"}}}}, L"???"},
        {"no string tables at all", {}, L"???"},
    };
    for (const Case& c : cases) {
        UseTables(c.tables);
        // The block changes between calls, so a result remembered from the first call would fail
        // here.
        EXPECT_STREQ(GetProductVersion(), c.result.c_str()) << c.why;
    }
}

TEST_F(ProductVersion, NoBlockGivesTheEmptyText)
{
    platform::testing::SetModuleVersionBlock(std::nullopt);
    EXPECT_STREQ(GetProductVersion(), L"");
}

} // namespace
