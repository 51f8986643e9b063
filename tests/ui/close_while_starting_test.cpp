// A close request while the program is still starting, before its main window exists: the boxes
// it shows on the way (the first start's "No Config file. Using Default", a skin it cannot load)
// go away unanswered, and the program ends through its ordinary close, with its settings file
// written, as a close at any other moment ends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/message_box/message_box_script.h"
#include "platform/message_box/screen_message_box.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

struct StartingCase {
    const char* name;
    bool freshDevice;      // no settings file: the first start's box
    const char* skin;      // the chosen skin, when the settings are planted
    const wchar_t* box;    // the box the close comes during
};

void PrintTo(const StartingCase& c, std::ostream* os) { *os << c.name; }

class CloseWhileStarting : public ::testing::TestWithParam<StartingCase> {};

TEST_P(CloseWhileStarting, EndsTheProgramThroughItsClose)
{
    const StartingCase& c = GetParam();
    ProgramRun program;
    if (!c.freshDevice)
        PlantSettings(program, {{"SkinDefault", c.skin}});
    platform::ClearRecordedMessageBoxes();
    bool boxShown = false;
    program.Screen().Script().Call([&] {
        POINT at{};
        boxShown = platform::MessageBoxButtonCentre(IDOK, &at);
    });
    program.Screen().Script().CloseWindow();
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(boxShown);
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u) << "no other box comes once the close is made";
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, c.box);
    // What every close writes: the settings, with the pen the sketch had.
    EXPECT_EQ(SettingsOnDisk(program, "Session").count("PenStyleIndex"), 1u);
    EXPECT_FALSE(std::filesystem::exists(program.HostPath(kAutosaveFile))) << "nothing was drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Program, CloseWhileStarting,
    ::testing::Values(StartingCase{"FirstStart", true, nullptr, L"No Config file. Using Default"},
                      StartingCase{"SkinMissing", false, "NoSuchSkin",
                                   L"Cannot load the skin 'NoSuchSkin'.\nUsing the default skin."}),
    [](const ::testing::TestParamInfo<StartingCase>& info) { return std::string(info.param.name); });

} // namespace
