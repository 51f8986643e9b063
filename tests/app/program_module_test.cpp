// The program's module as its entry installs it: its resources, its name and its version.
#include <gtest/gtest.h>

#include "lib/product_version.h"
#include "platform/mfc.h"
#include "platform/win32.h"

namespace {

TEST(ProgramResources, HoldTheDocumentStringAndTheTitle)
{
    CString text;
    ASSERT_TRUE(text.LoadString(128));
    EXPECT_EQ(text,
              CString(L"Scrive-Lark\n\nScrive-Lark\nScrive-Lark Files (*.jpg)\n.jpg\nScrivelark.Document\n"
                      L"Scrivelark.Document"));
    ASSERT_TRUE(text.LoadString(AFX_IDS_APP_TITLE));
    EXPECT_EQ(text, CString(L"Scrive-Lark"));
}

TEST(ProgramModule, NamesTheProgramFileAndGivesTheProductVersion)
{
    wchar_t file[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, file, MAX_PATH);
    EXPECT_STREQ(file, L"\\Program Files\\Scrivelark\\Scrivelark.exe");
    EXPECT_STREQ(GetProductVersion(), L"1.2.0.25");
}

} // namespace
