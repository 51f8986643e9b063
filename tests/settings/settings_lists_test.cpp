/*
 * Checks CSettings' rules for recent files, custom canvas colours and the paths formed from the
 * program folder. The recent-file rules are table rows run by one loop, each on a fresh record so
 * that no row sees another's paths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "settings/Settings.h"

namespace {

struct RecentCase {
    const char* why;
    std::vector<const wchar_t*> added;
    const wchar_t* mostRecent;
};

// Paths are added from left to right, so the last one that counts is expected in front: a, b, a
// must give a, not b.
const RecentCase kRecentCases[] = {
    {"one path", {L"\\a.jpg"}, L"\\a.jpg"},
    {"re-adding moves to front", {L"\\a.jpg", L"\\b.jpg", L"\\a.jpg"}, L"\\a.jpg"},
    {"blank paths change nothing", {L"\\a.jpg", L"", L" \t\r\n", nullptr}, L"\\a.jpg"},
    {"case makes a new entry", {L"\\a.jpg", L"\\A.JPG"}, L"\\A.JPG"},
};

TEST(SettingsListsTest, AddRecentFilePutsThePathInFront)
{
    for (const auto& row : kRecentCases) {
        CSettings settings;
        for (const wchar_t* path : row.added)
            settings.AddRecentFile(path);
        EXPECT_EQ(settings.GetMostRecentFile(), row.mostRecent) << row.why;
    }
}

// Writing through one index and reading through another shows they share a slot: 5 and 1 both
// leave 1, 6 and 2 both leave 2.
TEST(SettingsListsTest, CanvasColoursAreIndexedModuloFour)
{
    CSettings settings;
    EXPECT_EQ(settings.GetCanvasCustom(5), settings.GetCanvasCustom(1));
    settings.SetCanvasCustom(6, 0x010203);
    EXPECT_EQ(settings.GetCanvasCustom(2), 0x010203u);
    // No caller passes a negative index; it still lands on one of the four.
    settings.SetCanvasCustom(-1, 0x0A0B0C);
    // -1 wraps round to 3 here; C++'s own -1 % 4 is -1, so a plain signed remainder would not give
    // this slot.
    EXPECT_EQ(settings.GetCanvasCustom(3), 0x0A0B0Cu);
}

TEST(SettingsListsTest, WorkPathsAreFormedFromTheProgramFolder)
{
    CSettings settings;
    EXPECT_EQ(settings.GetTmpSavePath(), L"\\Program Files\\Scrivelark\\tmpsave.jpg");
    // Two backslashes before Skins: callers append the skin name and "*.*" to exactly this.
    EXPECT_EQ(settings.GetSkinsFolder(), L"\\Program Files\\Scrivelark\\\\Skins\\");
}

} // namespace
