// New from the toolbar in the running program: a modified sketch is asked about first, and a
// sketch that the user wanted saved but that is still unsaved afterwards is kept.
#include <gtest/gtest.h>

#include "controls/WndDrawPad.h"
#include "platform/backend/host_screen.h"
#include "platform/backend/message_box_script.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

// Where the test draws: inside the canvas and away from the toolbar.
const CPoint kStrokeFrom(100, 200);
const CPoint kStrokeTo(150, 250);
// The New cell, the second of the toolbar on a 480 x 640 screen.
const CPoint kNewCell(76 + 64 + 4 + 32, 640 - 32);

// What the canvas shows and is after New.
struct CanvasSeen {
    HWND window = nullptr;
    bool modified = false;
    COLORREF underStroke = CLR_INVALID;
};

CanvasSeen LookAtCanvas()
{
    WndDrawPad* canvas = View()->GetCanvas();
    return CanvasSeen{canvas->m_hWnd, canvas->IsModified(), platform::GetScreenPixel(kStrokeTo.x, kStrokeTo.y)};
}

struct NewCase {
    const char* name;
    int answer;
    // The sketch is saved while the question is up, so that it is no longer modified when the
    // Save command that Yes runs returns, whatever that command does.
    bool savedMeanwhile;
    bool newCanvas;
};

void PrintTo(const NewCase& c, std::ostream* os) { *os << c.name; }

class NewOnAModifiedSketch : public ::testing::TestWithParam<NewCase> {};

TEST_P(NewOnAModifiedSketch, AsksAndMakesANewCanvasUnlessTheSketchWouldBeLost)
{
    const NewCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program);
    std::wstring savedCopy = L"\\My Documents\\copy.jpg";
    CanvasSeen before;
    CanvasSeen after;
    COLORREF canvasColour = CLR_INVALID;
    platform::ClearRecordedMessageBoxes();
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([&] { canvasColour = platform::GetScreenPixel(kStrokeTo.x, kStrokeTo.y); });
    Stroke(script, kStrokeFrom, kStrokeTo);
    script.Call([&] { before = LookAtCanvas(); });
    script.Tap(kNewCell);
    if (c.savedMeanwhile)
        script.Call([&] { View()->GetCanvas()->SaveJpeg(savedCopy.c_str(), 100, 1); });
    script.Answer(c.answer);
    // Yes runs the Save command; a file picker it shows is cancelled, as the user may do.
    script.Call([] { CancelOpenDialog(); });
    script.Call([&] {
        after = LookAtCanvas();
        PostExit();
    });
    // A sketch that is still modified is asked about once more when the program closes.
    if (!c.newCanvas)
        script.Answer(IDNO);
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);

    ASSERT_TRUE(before.modified);
    EXPECT_NE(before.underStroke, canvasColour) << "the stroke is on the screen";
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, L"Do you want to save this sketch ?");
    EXPECT_EQ(boxes[0].request.caption, L"Scrive-Lark");
    EXPECT_EQ(boxes[0].request.type, static_cast<UINT>(MB_YESNO));
    EXPECT_NE(boxes[0].request.owner, nullptr);
    EXPECT_EQ(boxes.size(), c.newCanvas ? 1u : 2u);
    if (c.newCanvas) {
        EXPECT_NE(after.window, before.window);
        EXPECT_FALSE(after.modified);
        EXPECT_EQ(after.underStroke, canvasColour) << "the new canvas is empty";
    } else {
        EXPECT_EQ(after.window, before.window);
        EXPECT_TRUE(after.modified);
        EXPECT_EQ(after.underStroke, before.underStroke) << "the sketch is still shown";
    }
}

INSTANTIATE_TEST_SUITE_P(Program, NewOnAModifiedSketch,
                         ::testing::Values(NewCase{"No", IDNO, false, true},
                                           // The sketch was saved: nothing is lost by a new canvas.
                                           NewCase{"YesAndSaved", IDYES, true, true},
                                           // Nothing saved it (the picker cancelled, a full card):
                                           // New stops and the sketch stays.
                                           NewCase{"YesButStillUnsaved", IDYES, false, false}));

TEST(NewOnAnUnmodifiedSketch, MakesANewCanvasWithoutAsking)
{
    ProgramRun program;
    PlantSettings(program);
    HWND first = nullptr;
    bool firstStillThere = true;
    CanvasSeen after;
    platform::ClearRecordedMessageBoxes();
    program.Screen().Script().Call([&] { first = View()->GetCanvas()->m_hWnd; }).Tap(kNewCell).Call([&] {
        after = LookAtCanvas();
        firstStillThere = ::IsWindow(first);
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
    EXPECT_NE(after.window, first);
    EXPECT_FALSE(firstStillThere);
}

} // namespace
