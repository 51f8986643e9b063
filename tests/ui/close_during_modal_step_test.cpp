// Closing the main window (its close button, or a minimise with XButtonClose on) while a command
// waits for the user: a question, a toolbar popup, the pen popup. The command's step ends as
// cancelled and returns, and only then does the window close, through the ordinary close:
// the sketch is saved to the autosave file, its question is asked, and the program ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/message_box/message_box_script.h"
#include "platform/message_box/screen_message_box.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

const CPoint kStrokeFrom(100, 200);
const CPoint kStrokeTo(150, 250);

constexpr int kFileCell = 0;
constexpr int kNewCell = 1;
constexpr int kPenCell = 2;
constexpr int kSendCell = 4;

const wchar_t* const kCloseQuestion = L"Do You want to save\nyour drawing";

enum class Step { NewQuestion, OpenQuestion, FilePopup, SendPopup, PenPopup };

struct CloseCase {
    const char* name;
    Step step;
    bool minimise; // closed by a minimise with XButtonClose on instead of the close button
    int closeAnswer;
    const wchar_t* interruptedQuestion; // the question the close took away, if any
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseDuringAModalStep : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseDuringAModalStep, EndsTheStepThenClosesThroughTheClosePath)
{
    const CloseCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program, {{"XButtonClose", c.minimise ? "1" : "0"}});
    platform::ClearRecordedMessageBoxes();
    bool stepOpen = false;
    platform::HeadlessScript script = program.Screen().Script();
    Stroke(script, kStrokeFrom, kStrokeTo);
    switch (c.step) {
    case Step::NewQuestion:
        script.Call([] { TapNow(ToolbarCellCentre(kNewCell)); });
        break;
    case Step::OpenQuestion:
        script.Call([] { TapNow(ToolbarCellCentre(kFileCell)); }).Call([] {
            TapNow(PopupItemRect(0, MainFrame()->GetFileItemSize()).CenterPoint());
        });
        break;
    case Step::FilePopup:
        script.Call([] { TapNow(ToolbarCellCentre(kFileCell)); });
        break;
    case Step::SendPopup:
        script.Call([] { TapNow(ToolbarCellCentre(kSendCell)); });
        break;
    case Step::PenPopup:
        script.Call([] { TapNow(ToolbarCellCentre(kPenCell)); });
        break;
    }
    script.Call([&] {
        POINT at{};
        stepOpen = c.interruptedQuestion ? platform::MessageBoxButtonCentre(IDYES, &at) : PopupMenuWindow() != nullptr;
    });
    if (c.minimise)
        script.Minimise();
    else
        script.CloseWindow();
    script.Answer(c.closeAnswer);
    // Yes runs Save, whose file picker the user leaves with Cancel: the close goes on.
    if (c.closeAnswer == IDYES)
        script.Call([] { CancelOpenDialog(); });

    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(stepOpen) << "the step was not waiting when the window closed";
    EXPECT_EQ(MainFrame(), nullptr);
    const auto& boxes = platform::RecordedMessageBoxes();
    std::vector<std::wstring> expected;
    if (c.interruptedQuestion)
        expected.push_back(c.interruptedQuestion);
    expected.push_back(kCloseQuestion);
    std::vector<std::wstring> texts;
    for (const auto& box : boxes)
        texts.push_back(box.request.text);
    EXPECT_EQ(texts, expected);
    if (c.interruptedQuestion && !boxes.empty()) {
        EXPECT_EQ(boxes.front().answer, IDCANCEL) << "the question the close took away has no answer";
    }
    // The sketch reached the close unchanged: it was still modified, so it was saved beside.
    EXPECT_TRUE(std::filesystem::exists(program.HostPath(kAutosaveFile)));
}

INSTANTIATE_TEST_SUITE_P(
    Program, CloseDuringAModalStep,
    ::testing::Values(CloseCase{"NewQuestionThenNo", Step::NewQuestion, false, IDNO, L"Do you want to save this sketch ?"},
                      // Yes: the Save command runs inside the close, its picker cancelled.
                      CloseCase{"NewQuestionThenYes", Step::NewQuestion, false, IDYES,
                                L"Do you want to save this sketch ?"},
                      CloseCase{"OpenQuestionThenNo", Step::OpenQuestion, false, IDNO,
                                L"Do You want to save\nyour drawing?"},
                      CloseCase{"FilePopupThenNo", Step::FilePopup, false, IDNO, nullptr},
                      CloseCase{"SendPopupThenYes", Step::SendPopup, false, IDYES, nullptr},
                      CloseCase{"PenPopupThenNo", Step::PenPopup, false, IDNO, nullptr},
                      CloseCase{"MinimiseDuringNewQuestionThenNo", Step::NewQuestion, true, IDNO,
                                L"Do you want to save this sketch ?"}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

} // namespace
