// Exit with a modified sketch: the settings file on disk afterwards holds the canvas's pen style
// and colour index, an eraser pen being stored as the fine pen.
#include <gtest/gtest.h>

#include "controls/WndDrawPad.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

struct PenCase {
    const char* name;
    int penStyle; // selected on the canvas as its pen popup does
    int colorIndex;
    const char* storedStyle;
    const char* storedColor;
};

void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name; }

class ExitStoresThePen : public ::testing::TestWithParam<PenCase> {};

TEST_P(ExitStoresThePen, InTheSettingsFileOnDisk)
{
    const PenCase& c = GetParam();
    ProgramRun program;
    // The stored values differ from every case's, so that each must have been written.
    PlantSettings(program, {{"PenStyleIndex", "1"}, {"PenColorIndex", "1"}});
    platform::HeadlessScript script = program.Screen().Script();
    Stroke(script, CPoint(100, 200), CPoint(150, 250))
        .Call([&] {
            WndDrawPad* canvas = View()->GetCanvas();
            canvas->SelectPenStyle(c.penStyle);
            canvas->SetColorIndex(c.colorIndex);
            PostExit();
        })
        .Answer(IDNO);
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    std::map<std::string, std::string> session = SettingsOnDisk(program, "Session");
    EXPECT_EQ(session["PenStyleIndex"], c.storedStyle);
    EXPECT_EQ(session["PenColorIndex"], c.storedColor);
}

INSTANTIATE_TEST_SUITE_P(Program, ExitStoresThePen,
                         ::testing::Values(PenCase{"Thick", WndDrawPad::Thick, 5, "2", "5"},
                                           PenCase{"Fine", WndDrawPad::Fine, 0, "0", "0"},
                                           // Only drawing pens are stored: an eraser comes back as Fine.
                                           PenCase{"Eraser", WndDrawPad::Eraser, 3, "0", "3"},
                                           PenCase{"SoftEraser", WndDrawPad::SoftEraser, 7, "0", "7"}));

} // namespace
