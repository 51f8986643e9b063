// Minimising the main window of the running program: with XButtonClose on it closes the program
// through the ordinary close (question, settings written), once only; with it off it minimises.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/WndDrawPad.h"
#include "platform/message_box/message_box_script.h"
#include "platform/message_box/screen_message_box.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

// Looks the main frame up at each call, so it may only run from a script step, while the program
// has its main window.
void Minimise() { ::ShowWindow(MainFrame()->m_hWnd, SW_MINIMIZE); }

TEST(Minimise, WithXButtonCloseClosesThroughTheClosePathOnce)
{
    ProgramRun program;
    // PenColorIndex starts at 0 so that the 6 picked during the run can be told apart from the
    // planted value on disk.
    PlantSettings(program, {{"XButtonClose", "1"}, {"PenColorIndex", "0"}});
    platform::ClearRecordedMessageBoxes();
    bool questionShown = false;
    bool mainWindowDuringQuestion = false;
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([] { View()->GetCanvas()->SetColorIndex(6); });
    // The stroke leaves the sketch modified, which is what makes the close ask its question.
    Stroke(script, CPoint(100, 200), CPoint(150, 250))
        .Call([] { Minimise(); })
        // The close asks about the sketch; a second minimise meanwhile changes nothing.
        .Call([] { Minimise(); })
        .Call([&] {
            POINT no{};
            // This has to run before the answer step, since the No button can only be found while
            // the box is up.
            questionShown = platform::MessageBoxButtonCentre(IDNO, &no);
            mainWindowDuringQuestion = MainFrame() != nullptr;
        })
        .Answer(IDNO);
    // No step posts an exit here, so the run ends through the minimise alone.
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(mainWindowDuringQuestion);
    EXPECT_TRUE(questionShown) << "the question is still open";
    // A second close started by the second minimise would record another box and make this 2; the
    // assertion also guards the index below.
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, L"Do You want to save\nyour drawing");
    EXPECT_EQ(MainFrame(), nullptr);
    EXPECT_EQ(SettingsOnDisk(program, "Session")["PenColorIndex"], "6");
    EXPECT_TRUE(std::filesystem::exists(program.HostPath(kAutosaveFile)));
}

TEST(Minimise, WithoutXButtonCloseOnlyMinimises)
{
    ProgramRun program;
    PlantSettings(program, {{"XButtonClose", "0"}});
    platform::ClearRecordedMessageBoxes();
    bool minimised = false;
    bool running = false;
    program.Screen().Script().Call([] { Minimise(); }).Call([&] {
        minimised = ::IsIconic(MainFrame()->m_hWnd) != FALSE;
        running = true;
        // Minimising leaves the program running here, so the script must end it itself, after the
        // window state has been read.
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(minimised);
    EXPECT_TRUE(running);
    // Nothing was drawn, so neither the minimise nor the exit has a sketch to ask about.
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

} // namespace
