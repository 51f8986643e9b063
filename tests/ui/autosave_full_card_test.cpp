// The autosave of a modified sketch on close, on a card that fills up while it is written: the
// previous autosave stays whole, nothing half-written is left beside it, and the close goes on
// with its question as usual.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "controls/WndDrawPad.h"
#include "platform/message_box/message_box_script.h"
#include "platform/testing/write_budget.h"
#include "platform/win32_file.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

// The card is full only while the test says so.
struct FullCard {
    ~FullCard() { platform::testing::SetWriteBudget(-1); }
};

std::vector<std::string> FilesIn(const std::string& hostFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct BudgetCase {
    const char* name;
    long long bytes; // room left on the card when the close begins; negative: half the picture
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

class AutosaveOnAFullCard : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(AutosaveOnAFullCard, KeepsThePreviousAutosaveWhole)
{
    const BudgetCase& c = GetParam();
    FullCard full;
    ProgramRun program;
    PlantSettings(program);
    // The autosave of an earlier run.
    CLDIB earlier;
    ASSERT_TRUE(earlier.Create(40, 30, 24));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            earlier.SetPixelRGB(x, y, x * 6, y * 8, 90);
    ASSERT_EQ(earlier.SaveJPEG(L"\\Program Files\\Scrivelark\\tmpsave.jpg", 90, 1), 0);
    const std::string autosave = program.HostPath(kAutosaveFile);
    const std::string earlierBytes = ReadBytes(autosave);
    const std::string settingsBytes = ReadBytes(program.HostPath(kSettingsFile));
    const std::string folder = std::filesystem::path(autosave).parent_path().string();

    platform::ClearRecordedMessageBoxes();
    platform::HeadlessScript script = program.Screen().Script();
    Stroke(script, CPoint(100, 200), CPoint(150, 250)).Call([&] {
        long long budget = c.bytes;
        if (budget < 0) {
            // The size of this sketch as a JPEG, learnt from a copy; the stroke that follows
            // makes the sketch modified again.
            View()->GetCanvas()->SaveJpeg(L"\\My Documents\\measure.jpg", 100, 1);
            budget = static_cast<long long>(ReadBytes(program.HostPath("\\My Documents\\measure.jpg")).size()) / 2;
        }
        platform::testing::SetWriteBudget(budget);
    });
    Stroke(script, CPoint(300, 200), CPoint(320, 260)).Call([] { PostExit(); }).Answer(IDNO);
    EXPECT_EQ(program.Run(), 0);
    platform::testing::SetWriteBudget(-1);
    ExpectRanThrough(program);

    EXPECT_EQ(ReadBytes(autosave), earlierBytes);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Scrivelark.xml", "Skins", "scrivelog.txt", "tmpsave.jpg"}))
        << "nothing half-written is left";
    // The settings file, written when the frame goes, could not be replaced either.
    EXPECT_EQ(ReadBytes(program.HostPath(kSettingsFile)), settingsBytes);
    // A failed autosave is not reported; the question follows as always.
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, L"Do You want to save\nyour drawing");
}

INSTANTIATE_TEST_SUITE_P(Program, AutosaveOnAFullCard,
                         ::testing::Values(BudgetCase{"NothingFits", 0},
                                           // The JPEG's headers fit, its picture does not.
                                           BudgetCase{"HeadersFit", 700}, BudgetCase{"HalfFits", -1}));

} // namespace
