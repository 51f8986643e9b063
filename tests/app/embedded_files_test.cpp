// The first start's install of the files the program carries: what is missing is written whole,
// what is there is left alone, and a full card leaves no half file behind.
#include <filesystem>

#include "app/EmbeddedFiles.h"
#include "tests/platform/file_test_root.h"
#include "platform/testing/write_budget.h"

namespace {

using EmbeddedFilesTest = FileTestRoot;

const unsigned char kPicture[] = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8};
const unsigned char kStyle[] = {'s', 't', 'y', 'l', 'e'};

TEST_F(EmbeddedFilesTest, MissingFilesAreWrittenAndChangedOnesKept)
{
    std::filesystem::create_directories(Host("Skins/Plain"));
    WriteHostFile("Skins/Plain/menu.bmp", "the user's own");
    const std::vector<EmbeddedFile> files{
        {"Plain/menu.bmp", kPicture, sizeof kPicture},
        {"Deep/Er/menu.bmp", kPicture, sizeof kPicture}, // folders made as needed
        {"Deep/style.txt", kStyle, sizeof kStyle},
    };
    EXPECT_TRUE(InstallMissingFiles(L"\\Skins\\", files));
    EXPECT_EQ(ReadHostFile("Skins/Plain/menu.bmp"), "the user's own");
    EXPECT_EQ(ReadHostFile("Skins/Deep/Er/menu.bmp"), std::string(kPicture, kPicture + sizeof kPicture));
    EXPECT_EQ(ReadHostFile("Skins/Deep/style.txt"), "style");
}

TEST_F(EmbeddedFilesTest, AFullCardLeavesNoHalfFile)
{
    platform::testing::SetWriteBudget(3);
    EXPECT_FALSE(InstallMissingFiles(L"\\Skins\\", {{"Plain/menu.bmp", kPicture, sizeof kPicture}}));
    platform::testing::SetWriteBudget(-1);
    EXPECT_TRUE(std::filesystem::is_empty(Host("Skins/Plain")));
    // The next start finishes the install.
    EXPECT_TRUE(InstallMissingFiles(L"\\Skins\\", {{"Plain/menu.bmp", kPicture, sizeof kPicture}}));
    EXPECT_EQ(ReadHostFile("Skins/Plain/menu.bmp").size(), sizeof kPicture);
}

} // namespace
