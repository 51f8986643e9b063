// The canvas driven through stylus input on the headless screen, read back from the screen.
#include <gtest/gtest.h>

#include "tests/controls/canvas_fixture.h"

namespace {

using test_support::CanvasTest;

constexpr COLORREF kYellow = RGB(255, 255, 0); // the default canvas colour
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct DotCase {
    int width;
    // Right and bottom are exclusive, as in any RECT.
    RECT expected; // around a press at (50, 40); empty: nothing drawn
};

class CanvasDotTest : public CanvasTest, public ::testing::WithParamInterface<DotCase> {};

TEST_P(CanvasDotTest, PenDownPaintsTheSquareOfHalfTheWidthEachSide)
{
    const DotCase& c = GetParam();
    // The width is set before the canvas is made; the tests that change a setting afterwards call
    // ApplySettings to bring it to the pens.
    settings->SetThin(c.width);
    CreateCanvas(WndDrawPad::Fine, 0);

    Press(50, 40);
    // Measured while the pen is still down, so only the dot is on the canvas and nothing drawn by
    // the release.
    RECT shown = ShownBounds(kRed);
    EXPECT_EQ(shown.left, c.expected.left);
    EXPECT_EQ(shown.top, c.expected.top);
    EXPECT_EQ(shown.right, c.expected.right);
    EXPECT_EQ(shown.bottom, c.expected.bottom);
    // For width 5, half is 2, so the square runs from 48 to 52 across and 38 to 42 down: 16
    // pixels. For width 1 the area is 0, yet the canvas still counts as modified.
    int area = (c.expected.right - c.expected.left) * (c.expected.bottom - c.expected.top);
    EXPECT_EQ(ShownCount(kRed), area) << "the dot is a filled square";
    EXPECT_TRUE(canvas->IsModified());
    Release(50, 40);
    EXPECT_TRUE(canvas->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Widths, CanvasDotTest,
                         ::testing::Values(
                             // Width 1: half the width is 0, so the dot is empty and a tap leaves no trace.
                             DotCase{1, {0, 0, 0, 0}},
                             // Width 2: the 2 by 2 square from (x-1, y-1) to (x, y).
                             DotCase{2, {49, 39, 51, 41}},
                             // An odd width loses a pixel to the integer division: side w-1.
                             DotCase{5, {48, 38, 52, 42}},
                             // The eraser's default width.
                             DotCase{10, {45, 35, 55, 45}}),
                         [](const ::testing::TestParamInfo<DotCase>& info) {
                             // The width alone forms the test's name, so two cases with the same
                             // width would clash.
                             return "Width" + std::to_string(info.param.width);
                         });

// The final segment of a tap has no length and adds no ink either, so the change flag follows the
// pen and not the pixels.
TEST_F(CanvasTest, ATapWithTheFinePenLeavesNoTraceButCountsAsAChange)
{
    CreateCanvas(WndDrawPad::Fine, 0);
    Tap(60, 60);
    EXPECT_EQ(ShownCount(kRed), 0);
    EXPECT_TRUE(canvas->IsModified());
}

struct StrokeCase {
    int style;
    int colorIndex;
    COLORREF expected;
};

class CanvasStrokeTest : public CanvasTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(CanvasStrokeTest, ADragLeavesItsColourAlongThePathAndNothingFarFromIt)
{
    const StrokeCase& c = GetParam();
    CreateCanvas(WndDrawPad::Medium, 6);
    // A black bar to draw across, so that the erasers show too.
    Press(20, 70);
    for (int x = 30; x <= 150; x += 10)
        Move(x, 70);
    Release(150, 70);
    ASSERT_EQ(Shown(100, 70), kBlack);

    // The canvas was created with the medium black pen for the bar; style and colour are switched
    // only after the bar is finished.
    canvas->SelectPenStyle(c.style);
    canvas->SetColorIndex(c.colorIndex);
    Press(100, 30);
    for (int y = 40; y <= 110; y += 10)
        Move(100, y);
    Release(100, 110);

    // The probes keep 2 pixels away from the ends of the path at 30 and 110. When the expected
    // colour is yellow, only the one at 70, on the black bar, can tell a stroke from the bare
    // canvas.
    for (int y : {32, 50, 70, 90, 108})
        EXPECT_EQ(Shown(100, y), c.expected) << "at y " << y;
    // Far from the path the canvas is untouched (the bar aside).
    EXPECT_EQ(Shown(60, 40), kYellow);
    EXPECT_EQ(Shown(140, 100), kYellow);
}

// Index 6 has no case of its own, since it is the black of the bar that every case draws and
// checks first.
INSTANTIATE_TEST_SUITE_P(
    StylesAndColours, CanvasStrokeTest,
    ::testing::Values(
        StrokeCase{WndDrawPad::Fine, 0, RGB(255, 0, 0)}, StrokeCase{WndDrawPad::Medium, 1, RGB(0, 255, 0)},
        StrokeCase{WndDrawPad::Thick, 2, RGB(0, 0, 255)}, StrokeCase{WndDrawPad::Thick, 3, RGB(0, 255, 255)},
        StrokeCase{WndDrawPad::Medium, 4, RGB(255, 0, 255)}, StrokeCase{WndDrawPad::Fine, 5, RGB(255, 255, 0)},
        StrokeCase{WndDrawPad::Medium, 7, RGB(255, 255, 255)},
        // Both erasers paint the canvas colour along a drag, whatever the colour index.
        StrokeCase{WndDrawPad::Eraser, 0, kYellow}, StrokeCase{WndDrawPad::SoftEraser, 2, kYellow}),
    [](const ::testing::TestParamInfo<StrokeCase>& info) {
        // Test names may hold only letters, digits and underscores, and must differ, so each pair
        // of style and colour may appear once.
        return "Style" + std::to_string(info.param.style) + "Colour" + std::to_string(info.param.colorIndex);
    });

TEST_F(CanvasTest, WideLinesStayInsideTheSegmentBoxGrownByTheWidth)
{
    settings->SetThick(9);
    CreateCanvas(WndDrawPad::Thick, 6);
    Press(60, 60);
    Move(90, 75);
    RECT shown = ShownBounds(kBlack);
    EXPECT_GE(shown.left, 60 - 9);
    EXPECT_GE(shown.top, 60 - 9);
    // The bounds are exclusive on the right and bottom, hence the extra 1: with width 9 the last
    // column allowed is 99, so right may be 100.
    EXPECT_LE(shown.right, 90 + 9 + 1);
    EXPECT_LE(shown.bottom, 75 + 9 + 1);
    // The exact middle is (75, 67.5).
    EXPECT_EQ(Shown(75, 67), kBlack) << "the middle of the segment";
}

TEST_F(CanvasTest, TheSoftEraserUncoversTheBackdropWhereItTouchesDownAndLifts)
{
    // The backdrop keeps the colour the canvas had when it was made; a new canvas colour reaches
    // the pens at once but not the surfaces, so the backdrop stands apart from what the eraser paints.
    CreateCanvas(WndDrawPad::Medium, 6);
    Press(20, 60);
    for (int x = 30; x <= 170; x += 10)
        Move(x, 60);
    Release(170, 60);
    settings->SetColorCANVAS(RGB(0, 0, 255));
    // From here on the eraser pen is blue while both surfaces stay yellow, so each pixel tells
    // whether it was painted or copied.
    canvas->ApplySettings();

    canvas->SelectPenStyle(WndDrawPad::SoftEraser);
    ASSERT_EQ(Shown(40, 60), kBlack);
    Press(40, 60);
    EXPECT_EQ(Shown(40, 60), kYellow) << "pen-down square copied from the backdrop";
    // With the eraser's width of 10 the square reaches 5 pixels each way, from 35 to 44 and from
    // 55 to 64, so this point is just inside its corner.
    EXPECT_EQ(Shown(36, 56), kYellow);
    Move(80, 60);
    Move(120, 60);
    EXPECT_EQ(Shown(100, 60), RGB(0, 0, 255)) << "the drag paints the canvas colour";
    // The final segment runs from 120 to 140. Grown by the width of 10 its box covers about 110 to
    // 150, so 112 and 130 come from the backdrop, while 100 keeps the drag's blue and 160 keeps
    // the bar.
    Release(140, 60);
    EXPECT_EQ(Shown(130, 60), kYellow) << "final segment copied from the backdrop";
    EXPECT_EQ(Shown(112, 60), kYellow) << "the box is grown by the eraser width, over the drag";
    EXPECT_EQ(Shown(100, 60), RGB(0, 0, 255)) << "the rest of the drag keeps the canvas colour";
    EXPECT_EQ(Shown(160, 60), kBlack) << "beyond the stroke the bar stays";
}

struct LiftCase {
    const char* why;
    POINT last;
    POINT lift;
    POINT probe; // a point on the final segment
};

class CanvasLiftTest : public CanvasTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(CanvasLiftTest, AFinalSegmentThatLeavesTheCanvasOrIsTooLongIsNotDrawn)
{
    const LiftCase& c = GetParam();
    CreateCanvas(WndDrawPad::Thick, 6);
    Press(c.last.x, c.last.y);
    // No move comes between press and lift, so the pressed point is the last point and the whole
    // segment is left to the release.
    Release(c.lift.x, c.lift.y);
    EXPECT_EQ(Shown(c.probe.x, c.probe.y), kYellow) << c.why;
    EXPECT_EQ(::GetCapture(), nullptr) << "the capture is released all the same";

    // The last point was reset: a move now starts a new stroke without drawing.
    Move(c.lift.x, c.lift.y + 20);
    Move(c.lift.x + 5, c.lift.y + 40);
    EXPECT_EQ(Shown(c.probe.x, c.probe.y), kYellow) << c.why;
}

// The canvas skips a final segment that ends outside it or spans more than 50 pixels either way:
// 71 - 20 and 61 - 10 are both 51, one too many.
INSTANTIATE_TEST_SUITE_P(Lifts, CanvasLiftTest,
                         ::testing::Values(LiftCase{"lifted left of the window", {20, 50}, {-5, 50}, {8, 50}},
                                           LiftCase{"lifted above the window", {60, 20}, {60, -8}, {60, 8}},
                                           LiftCase{"51 pixels wide", {20, 80}, {71, 80}, {50, 80}},
                                           LiftCase{"51 pixels high", {60, 10}, {60, 61}, {60, 40}}),
                         [](const ::testing::TestParamInfo<LiftCase>& info) {
                             // Named by index because the descriptions contain spaces, which test
                             // names may not.
                             return "Case" + std::to_string(info.index);
                         });

// The other side of the limit: 70 - 20 is exactly 50 and is still drawn.
TEST_F(CanvasTest, AFiftyPixelFinalSegmentIsDrawn)
{
    CreateCanvas(WndDrawPad::Thick, 6);
    Press(20, 80);
    Release(70, 80);
    EXPECT_EQ(Shown(45, 80), kBlack);
}

TEST_F(CanvasTest, CapturedMovesOutsideTheWindowStillDraw)
{
    CreateCanvas(WndDrawPad::Thick, 6);
    Press(100, 20);
    // The capture keeps sending moves to the canvas with a negative y. Unlike a lift outside, such
    // a move is drawn, and the part of the line inside the canvas shows.
    Move(100, -30); // above the canvas, over the host window
    EXPECT_EQ(Shown(100, 5), kBlack);
    Release(100, -30);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(CanvasTest, ClearRefillsBothSurfacesAndForgetsTheChange)
{
    CreateCanvas(WndDrawPad::Thick, 6);
    Press(20, 50);
    Move(120, 50);
    Release(120, 50);
    ASSERT_TRUE(canvas->IsModified());

    canvas->Clear();
    screen.RunUntilIdle();
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(ShownCount(kBlack), 0);
    // The one-pixel border on each side is not part of the client area, so the yellow pixels
    // number two less in each direction than the window's size.
    EXPECT_EQ(ShownCount(kYellow), (kCanvasWidth - 2) * (kCanvasHeight - 2));
}

TEST_F(CanvasTest, NewCanvasColourReachesTheEraserButNotTheSurfaces)
{
    CreateCanvas(WndDrawPad::Thick, 6);
    settings->SetColorCANVAS(RGB(0, 128, 0));
    canvas->ApplySettings();
    // A full repaint brings the surface back to the screen, so the yellow counted next comes from
    // the surface and not from pixels left over from before.
    canvas->Invalidate();
    screen.RunUntilIdle();
    EXPECT_EQ(ShownCount(kYellow), (kCanvasWidth - 2) * (kCanvasHeight - 2)) << "surfaces untouched";
    EXPECT_EQ(canvas->GetCanvasColor(), RGB(0, 128, 0));

    canvas->SelectPenStyle(WndDrawPad::Eraser);
    Press(30, 30);
    Move(90, 30);
    Release(90, 30);
    EXPECT_EQ(Shown(60, 30), RGB(0, 128, 0));

    // Clear brings the new colour to the whole canvas.
    canvas->Clear();
    screen.RunUntilIdle();
    EXPECT_EQ(Shown(5, 5), RGB(0, 128, 0));
}

TEST_F(CanvasTest, PaintingShowsTheCanvasWithoutErasingFirst)
{
    CreateCanvas(WndDrawPad::Thick, 6);
    Press(20, 50);
    Move(120, 50);
    Release(120, 50);
    // The count is taken before the repaint so that the increase proves one really happened;
    // otherwise the old pixels alone would satisfy the colour checks.
    int presents = screen.PresentCount();
    // TRUE asks for the background to be erased too, and the sketch must still be there
    // afterwards.
    canvas->Invalidate(TRUE);
    screen.RunUntilIdle();
    EXPECT_GT(screen.PresentCount(), presents);
    EXPECT_EQ(Shown(70, 50), kBlack);
    EXPECT_EQ(Shown(70, 100), kYellow);
}

TEST_F(CanvasTest, PenStyleAndColourIndexRules)
{
    CreateCanvas(WndDrawPad::Thick, 0);
    // The erasers' own values, 3 and 4, are refused just like values outside the range, and the
    // stored style stays thick.
    for (int ignored : {3, 4, 5, -1}) {
        canvas->SetPenStyle(ignored);
        EXPECT_EQ(canvas->GetPenStyle(), WndDrawPad::Thick) << ignored;
    }
    canvas->SelectPenStyle(WndDrawPad::Eraser);
    // Selecting an eraser resets the stored style to fine; it does not keep the thick style from
    // before.
    EXPECT_EQ(canvas->GetPenStyle(), WndDrawPad::Fine) << "an eraser is never stored";
    canvas->SelectPenStyle(WndDrawPad::SoftEraser);
    EXPECT_EQ(canvas->GetPenStyle(), WndDrawPad::Fine);
    EXPECT_EQ(canvas->CurrentPen()->GetWidth(), 10) << "the soft eraser drags with the eraser pen";

    struct {
        int given;
        int kept;
    } indexes[] = {{13, 5}, {8, 0}, {7, 7}, {-1, 7}, {-9, 7}};
    for (const auto& index : indexes) {
        canvas->SetColorIndex(index.given);
        EXPECT_EQ(canvas->GetColorIndex(), index.kept) << index.given;
    }
    canvas->SetColorIndex(13);
    EXPECT_EQ(canvas->CurrentColor(), RGB(255, 255, 0)) << "index 5, yellow";
    // The style is chosen after the index, so this checks that a pen picked later already has the
    // current colour.
    canvas->SelectPenStyle(WndDrawPad::Medium);
    EXPECT_EQ(canvas->CurrentPen()->GetColor(), RGB(255, 255, 0)) << "the colour pens follow the index";
}

TEST_F(CanvasTest, SurfacesTakeTheWholeWindowBorderIncluded)
{
    CreateCanvas();
    int width = 0;
    int height = 0;
    canvas->GetCanvasSize(&width, &height);
    // The surfaces measure the window with its border, so they are 2 pixels larger each way than
    // the client area counted in the tests above.
    EXPECT_EQ(width, kCanvasWidth);
    EXPECT_EQ(height, kCanvasHeight);
    int cx = 0;
    int cy = 0;
    canvas->GetMenuItemSize(&cx, &cy);
    EXPECT_EQ(cx, 64);
    EXPECT_EQ(cy, 64);
}

} // namespace
