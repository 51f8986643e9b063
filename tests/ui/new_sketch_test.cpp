// New from the toolbar and the Clear command in the running program: a modified sketch is asked
// about first, a sketch that the user wanted saved but that is still unsaved afterwards is kept,
// and New sizes the canvas from the settings within the view.
#include <gtest/gtest.h>

#include "app/VellumoraIds.h"
#include "controls/WndDrawPad.h"
#include "libmfcx/cldib.h"
#include "platform/screen/host_screen.h"
#include "platform/message_box/message_box_script.h"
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

// The question has no Cancel: Escape is no answer, so the box stays up with the sketch behind it
// until the user taps a button, and only then does New go on.
TEST(NewOnAModifiedSketch, EscapeLeavesTheQuestionUpAndTheSketchAsItIs)
{
    ProgramRun program;
    PlantSettings(program);
    CanvasSeen before;
    CanvasSeen asked; // the question over the sketch
    CanvasSeen afterEscape;
    CanvasSeen afterNo;
    bool boxAfterEscape = false;
    COLORREF canvasColour = CLR_INVALID;
    platform::ClearRecordedMessageBoxes();
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([&] { canvasColour = platform::GetScreenPixel(kStrokeTo.x, kStrokeTo.y); });
    Stroke(script, kStrokeFrom, kStrokeTo);
    script.Call([&] { before = LookAtCanvas(); });
    script.Tap(kNewCell);
    script.Call([&] { asked = LookAtCanvas(); });
    script.Key(VK_ESCAPE);
    script.Call([&] {
        boxAfterEscape = ::FindWindowW(L"ScrivelarkMessageBox", nullptr) != nullptr;
        afterEscape = LookAtCanvas();
    });
    script.Answer(IDNO);
    script.Call([&] {
        afterNo = LookAtCanvas();
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);

    ASSERT_TRUE(before.modified);
    EXPECT_TRUE(boxAfterEscape) << "Escape took the question away";
    EXPECT_EQ(afterEscape.window, before.window) << "Escape made a new canvas";
    EXPECT_TRUE(afterEscape.modified);
    EXPECT_EQ(afterEscape.underStroke, asked.underStroke) << "the screen changed";
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, L"Do you want to save this sketch ?");
    EXPECT_EQ(boxes[0].answer, IDNO);
    // The No tapped afterwards is the answer New acts on.
    EXPECT_NE(afterNo.window, before.window);
    EXPECT_EQ(afterNo.underStroke, canvasColour);
}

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

struct ClearCase {
    const char* name;
    bool drawn;  // a stroke first, so that the canvas is modified
    int answer;  // to the question, when one comes
    bool keptAfterwards;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearCommand : public ::testing::TestWithParam<ClearCase> {};

// Clear comes from no cell or popup, only as its command.
TEST_P(ClearCommand, AsksOnlyAboutAModifiedSketchAndKeepsOneTheUserWantedSaved)
{
    const ClearCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program);
    COLORREF canvasColour = CLR_INVALID;
    CanvasSeen before;
    CanvasSeen after;
    HWND view = nullptr;
    platform::ClearRecordedMessageBoxes();
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([&] {
        canvasColour = platform::GetScreenPixel(kStrokeTo.x, kStrokeTo.y);
        view = View()->m_hWnd;
        // A picture under the sketch, which a clear takes away too.
        CLDIB picture;
        picture.Create(400, 400, 24);
        View()->GetCanvas()->SetImage(&picture);
    });
    if (c.drawn)
        Stroke(script, kStrokeFrom, kStrokeTo);
    script.Call([&] {
        before = LookAtCanvas();
        MainFrame()->PostMessage(WM_COMMAND, kCmdClearCanvas, 0);
    });
    if (c.drawn) {
        script.Answer(c.answer);
        script.Call([] { CancelOpenDialog(); }); // Yes runs Save: its file picker is cancelled
    }
    script.Call([&] {
        after = LookAtCanvas();
        PostExit();
    });
    if (c.keptAfterwards)
        script.Answer(IDNO); // asked again as the program closes
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);

    EXPECT_NE(before.underStroke, canvasColour) << "the picture or the stroke is on the screen";
    EXPECT_EQ(before.modified, c.drawn);
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), (c.drawn ? 1u : 0u) + (c.keptAfterwards ? 1u : 0u));
    if (c.drawn) {
        EXPECT_EQ(boxes[0].request.text, L"Do You want to save\nyour drawing");
        EXPECT_EQ(boxes[0].request.caption, L"Scrive-Lark");
        EXPECT_EQ(boxes[0].request.type, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(boxes[0].request.owner, view);
    }
    EXPECT_EQ(after.window, before.window) << "the same canvas, cleared or not";
    if (c.keptAfterwards) {
        EXPECT_TRUE(after.modified);
        EXPECT_EQ(after.underStroke, before.underStroke);
    } else {
        EXPECT_FALSE(after.modified);
        EXPECT_EQ(after.underStroke, canvasColour) << "picture and strokes are gone";
    }
}

INSTANTIATE_TEST_SUITE_P(Program, ClearCommand,
                         ::testing::Values(ClearCase{"Unmodified", false, 0, false},
                                           ClearCase{"No", true, IDNO, false},
                                           // The save the user asked for did not happen.
                                           ClearCase{"YesPickerCancelled", true, IDYES, true}));

struct NewSizeCase {
    const char* name;
    const char* xPoint;
    const char* yPoint;
    // -1: the view's client width or height.
    int width;
    int height;
};

void PrintTo(const NewSizeCase& c, std::ostream* os) { *os << c.name; }

class NewCanvasSize : public ::testing::TestWithParam<NewSizeCase> {};

// Each dimension on its own: -1 or more than the view has gives the view's, else the setting; the
// canvas is centred.
TEST_P(NewCanvasSize, EachDimensionIsTheSettingWithinTheView)
{
    const NewSizeCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program, {{"XPoint", c.xPoint}, {"YPoint", c.yPoint}});
    CRect client;
    CRect canvas;
    program.Screen().Script().Tap(kNewCell).Call([&] {
        View()->GetClientRect(&client);
        View()->GetCanvas()->GetWindowRect(&canvas);
        View()->ScreenToClient(&canvas);
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    CSize size(c.width == -1 ? client.Width() : c.width, c.height == -1 ? client.Height() : c.height);
    EXPECT_EQ(canvas.Size(), size);
    EXPECT_EQ(canvas.TopLeft(), CPoint((client.Width() - size.cx) / 2, (client.Height() - size.cy) / 2));
}

INSTANTIATE_TEST_SUITE_P(Program, NewCanvasSize,
                         ::testing::Values(NewSizeCase{"WidthOfTheView", "-1", "200", -1, 200},
                                           NewSizeCase{"HeightOfTheView", "300", "-1", 300, -1},
                                           // Larger than the view in both: the view's size, no overhang.
                                           NewSizeCase{"LargerThanTheView", "2000", "3000", -1, -1},
                                           // Only the height is too large.
                                           NewSizeCase{"TallerThanTheView", "240", "3000", 240, -1},
                                           NewSizeCase{"BothGiven", "178", "220", 178, 220}));

} // namespace
