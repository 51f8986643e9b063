#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/write_budget.h"
#include "platform/win32.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/gone_process.h"

namespace {

// Gives the card back its space whatever the test does.
struct WriteBudget {
    explicit WriteBudget(long long bytes) { platform::testing::SetWriteBudget(bytes); }
    ~WriteBudget() { platform::testing::SetWriteBudget(-1); }
};

class InterruptedSaveTest : public SettingsFileTest {
protected:
    // Leaves a complete file with StartOpt 2 and returns its bytes.
    std::string SaveKnownSettings()
    {
        CSettings settings;
        settings.SetStartOpt(2);
        settings.SetSkinDefault(L"Kept");
        settings.AddRecentFile(L"\\My Documents\\kept.jpg");
        settings.Save();
        return ReadConfig();
    }

    std::filesystem::path ProgramFolder() const { return ConfigFile().parent_path(); }

    size_t FilesInProgramFolder() const
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(ProgramFolder()))
            ++count;
        return count;
    }

    // A record that differs from the known one in every element, so a partial write would show.
    static void ChangeEverything(CSettings& settings)
    {
        settings.SetStartOpt(1);
        settings.SetThin(7);
        settings.SetSkinDefault(std::wstring(400, L'x').c_str());
        settings.AddRecentFile(L"\\My Documents\\new.jpg");
        settings.SetPenColorIndex(6);
    }
};

TEST_F(InterruptedSaveTest, AFullCardLeavesThePreviousFileWhole)
{
    const std::string previous = SaveKnownSettings();
    CSettings changed;
    ChangeEverything(changed);
    changed.Save();
    const long long newSize = static_cast<long long>(ReadConfig().size());
    WriteConfig(previous);

    // Budgets that stop the save before it starts, in the middle and one byte short of the end.
    for (long long budget : {0LL, 1LL, 100LL, newSize / 2, newSize - 1}) {
        {
            WriteBudget full(budget);
            CSettings settings;
            ChangeEverything(settings);
            testing::internal::CaptureStderr();
            EXPECT_EQ(settings.Save(), -1) << "budget " << budget;
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(said, "Scrivelark: could not write the settings file " + ConfigFile().string() +
                          ": the storage is full\n")
                << "budget " << budget;
        }
        EXPECT_EQ(ReadConfig(), previous) << "budget " << budget;
        EXPECT_EQ(FilesInProgramFolder(), 1u) << "the partial file is cleaned up, budget " << budget;
    }

    // The next start reads the previous settings without a box.
    CSettings next;
    EXPECT_EQ(next.Load(), 0);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(next.GetStartOpt(), 2);
    EXPECT_EQ(next.GetSkinDefault(), L"Kept");

    // With room for exactly the new file the save goes through.
    {
        WriteBudget exact(newSize);
        CSettings settings;
        ChangeEverything(settings);
        settings.Save();
    }
    CSettings after;
    ASSERT_EQ(after.Load(), 0);
    EXPECT_EQ(after.GetStartOpt(), 1);
    EXPECT_EQ(after.GetPenColorIndex(), 6);
}

TEST_F(InterruptedSaveTest, APartialFileFromALostProcessIsNeitherReadNorInTheWay)
{
    const std::string previous = SaveKnownSettings();
    // What a process that died in the middle of a save, its new settings named but not yet in
    // place, leaves beside them; and a file of the user's whose name only looks like it.
    std::filesystem::path partial =
        ProgramFolder() / (".~skt" + std::to_string(test_support::GoneProcessId()) + "-0000000000a1.tmp");
    std::filesystem::path users = ProgramFolder() / "Scrivelark.xml.new";
    for (const auto& path : {partial, users}) {
        std::ofstream out(path, std::ios::binary);
        out << previous.substr(0, previous.size() / 3);
    }

    CSettings settings;
    EXPECT_EQ(settings.Load(), 0);
    EXPECT_EQ(settings.GetStartOpt(), 2);
    settings.SetStartOpt(0);
    settings.Save();
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_EQ(std::filesystem::file_size(users), previous.size() / 3);

    CSettings next;
    ASSERT_EQ(next.Load(), 0);
    EXPECT_EQ(next.GetStartOpt(), 0);
    EXPECT_EQ(next.GetSkinDefault(), L"Kept");
}

// The program has no box for a settings file it cannot write: standard error says why.
TEST_F(InterruptedSaveTest, AFolderThatIsGoneIsSaidOnStandardErrorOnly)
{
    std::filesystem::remove_all(ProgramFolder());
    CSettings settings;
    testing::internal::CaptureStderr();
    EXPECT_EQ(settings.Save(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Scrivelark: could not write the settings file " +
                                                          ConfigFile().string() + ": its folder does not exist\n");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(std::filesystem::exists(ProgramFolder()));
}

// A save that changes nothing leaves the file as it is (even on a full card); a save that changes
// something replaces it.
TEST_F(InterruptedSaveTest, OnlyAChangedRecordRewritesTheFile)
{
    std::string before = SaveKnownSettings();
    auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(ConfigFile(), past);
    {
        WriteBudget fullCard(0);
        CSettings same;
        same.Load();
        same.Save();
    }
    EXPECT_EQ(std::filesystem::last_write_time(ConfigFile()), past);
    EXPECT_EQ(ReadConfig(), before);

    CSettings changed;
    changed.Load();
    changed.SetStartOpt(1);
    changed.Save();
    EXPECT_NE(std::filesystem::last_write_time(ConfigFile()), past);
    CSettings next;
    next.Load();
    EXPECT_EQ(next.GetStartOpt(), 1);
    EXPECT_EQ(next.GetSkinDefault(), L"Kept");
}

} // namespace
