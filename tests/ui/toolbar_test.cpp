// The skinned toolbar of the running program: its cells and gaps on the screen sizes the device
// comes in, the collapse on the frame's timer (also across a wrap of the tick count, and never
// while a popup is open) and the expansion when the collapsed cell is tapped.
#include <gtest/gtest.h>

#include <cstdint>

#include "controls/UI_ButtonGrid.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

struct CellsCase {
    int width;
    int height;
    int cell; // side of a toolbar cell on the screen
    int gap;
};

void PrintTo(const CellsCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class ToolbarCells : public ::testing::TestWithParam<CellsCase> {};

// Every pixel of the expanded toolbar: cells from the skin's strip, gaps in the strip's
// background colour, and the whole at the bottom-right corner of the screen.
TEST_P(ToolbarCells, CellsFromTheStripWithGapsInTheBackgroundColour)
{
    const CellsCase& c = GetParam();
    ProgramRun program(c.width, c.height);
    PlantSettings(program);
    std::unique_ptr<CLDIB> strip = SkinPicture("menu-sl-up.bmp", c.cell);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetWidth(), 6 * c.cell);
    COLORREF background = PictureColour(*strip, 0, 0);

    CRect toolbar;
    std::string differences = "not looked at";
    program.Screen().Script().Call([&] {
        toolbar = ToolbarRect();
        differences = DifferencesOnScreen(toolbar, [&](int x, int y) {
            int col = x / (c.cell + c.gap);
            int inCell = x % (c.cell + c.gap);
            if (inCell >= c.cell)
                return background;
            return PictureColour(*strip, col * c.cell + inCell, y);
        });
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_EQ(toolbar, CRect(c.width - (6 * c.cell + 5 * c.gap), c.height - c.cell, c.width, c.height));
    EXPECT_EQ(differences, "");
}

INSTANTIATE_TEST_SUITE_P(Program, ToolbarCells,
                         ::testing::Values(
                             // The skin's own size.
                             CellsCase{480, 640, 64, 4},
                             // Cells scaled by a half, gaps of (240 x 4) / 480.
                             CellsCase{240, 320, 32, 2},
                             // Landscape: unscaled, and the gap follows the width: (640 x 4) / 480.
                             CellsCase{640, 480, 64, 5},
                             // Wide enough for unscaled toolbar cells although the menus shrink.
                             CellsCase{480, 272, 64, 4}));

// The toolbar collapsed to its first cell at the bottom-right corner of a 480 x 640 screen.
const CRect kCollapsed(480 - 64, 640 - 64, 480, 640);
const CSize kExpanded(6 * 64 + 5 * 4, 64);

// With a delay of 3 seconds the 1-second timer collapses the toolbar at its fourth tick: at the
// third exactly 3000 ms have passed, which is not more than the delay.
TEST(ToolbarTimer, CollapsesOnTheFirstTickMoreThanTheDelayAfterItWasShown)
{
    ProgramRun program;
    PlantSettings(program, {{"BulbTimerDelay", "3"}});
    int stateAtThree = -1;
    CSize sizeAtThree;
    int stateAtFour = -1;
    CRect rectAtFour;
    program.Screen()
        .Script()
        .AdvanceClock(3000)
        .Call([&] {
            stateAtThree = ToolbarState();
            sizeAtThree = ToolbarRect().Size();
        })
        .AdvanceClock(1000)
        .Call([&] {
            stateAtFour = ToolbarState();
            rectAtFour = ToolbarRect();
            PostExit();
        });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_EQ(stateAtThree, 1);
    EXPECT_EQ(sizeAtThree, kExpanded);
    EXPECT_EQ(stateAtFour, 0);
    EXPECT_EQ(rectAtFour, kCollapsed);
}

// A popup holds the toolbar open however long it stays; the tick after it closes may collapse it.
TEST(ToolbarTimer, StaysWhileAPopupIsOpenAndCollapsesAtTheFirstTickAfter)
{
    ProgramRun program;
    PlantSettings(program, {{"BulbTimerDelay", "3"}});
    bool popupOpen = false;
    int stateInPopup = -1;
    CSize sizeInPopup;
    int stateAfterPopup = -1;
    int stateAtNextTick = -1;
    CRect rectAtNextTick;
    program.Screen()
        .Script()
        .Tap(CPoint(480 - kExpanded.cx + 4 * (64 + 4) + 32, 640 - 32)) // the Send cell, the fifth of six
        .AdvanceClock(10000)
        .Call([&] {
            popupOpen = PopupMenuWindow() != nullptr;
            stateInPopup = ToolbarState();
            sizeInPopup = ToolbarRect().Size();
        })
        .Tap(CPoint(100, 100)) // outside the popup: dismissed
        .Call([&] { stateAfterPopup = ToolbarState(); })
        .AdvanceClock(1000)
        .Call([&] {
            stateAtNextTick = ToolbarState();
            rectAtNextTick = ToolbarRect();
            PostExit();
        });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(popupOpen);
    EXPECT_EQ(stateInPopup, 1 | 2);
    EXPECT_EQ(sizeInPopup, kExpanded);
    EXPECT_EQ(stateAfterPopup, 1);
    EXPECT_EQ(stateAtNextTick, 0);
    EXPECT_EQ(rectAtNextTick, kCollapsed);
}

class ToolbarTimerWrap : public ::testing::TestWithParam<std::uint32_t> {};

// The tick count wraps to 0 after 0xFFFFFFFF: the time since the toolbar was shown is still the
// time that passed, so the toolbar neither collapses early nor stays for ever.
TEST_P(ToolbarTimerWrap, CollapsesAfterTheDelayWhenTheTickCountWrapsMeanwhile)
{
    const std::uint32_t msBeforeWrap = GetParam();
    ProgramRun program;
    PlantSettings(program, {{"BulbTimerDelay", "3"}});
    // The program starts msBeforeWrap milliseconds before the tick count wraps.
    program.Screen().AdvanceClock(static_cast<std::uint32_t>(0x100000000ull - ::GetTickCount() - msBeforeWrap));
    ASSERT_EQ(::GetTickCount(), 0xFFFFFFFFu - msBeforeWrap + 1);

    bool wrapped = false;
    int stateAtThree = -1;
    int stateAtFour = -1;
    program.Screen()
        .Script()
        .AdvanceClock(3000)
        .Call([&] {
            wrapped = ::GetTickCount() < 3000;
            stateAtThree = ToolbarState();
        })
        .AdvanceClock(1000)
        .Call([&] {
            stateAtFour = ToolbarState();
            PostExit();
        });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(stateAtThree, 1);
    EXPECT_EQ(stateAtFour, 0);
}

INSTANTIATE_TEST_SUITE_P(Program, ToolbarTimerWrap,
                         ::testing::Values(
                             // The wrap comes before the first tick.
                             1u,
                             // Between the first and the second tick.
                             1500u,
                             // Just before the third tick, which must not collapse.
                             2999u));

class ToolbarTimerLongDelay : public ::testing::TestWithParam<const char*> {};

// A delay of that many seconds keeps the toolbar open long after the first ticks: its milliseconds
// do not fit 32 bits, and the wrapped remainder is short.
TEST_P(ToolbarTimerLongDelay, StaysOpen)
{
    ProgramRun program;
    PlantSettings(program, {{"BulbTimerDelay", GetParam()}});
    int state = -1;
    program.Screen()
        .Script()
        .AdvanceClock(10000)
        .Call([&] {
            state = ToolbarState();
            PostExit();
        });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_EQ(state, 1);
}

INSTANTIATE_TEST_SUITE_P(Program, ToolbarTimerLongDelay,
                         ::testing::Values(
                             // The first: 4294968000 ms is 704 ms once wrapped.
                             "4294968",
                             // Wrapped twice: 8589935000 ms is 408 ms.
                             "8589935"));

// The collapsed cell grows back into the whole toolbar without opening the File popup, and the
// delay counts again from that tap.
TEST(ToolbarTimer, TheCollapsedCellExpandsTheToolbarAndRestartsTheDelay)
{
    ProgramRun program;
    PlantSettings(program, {{"BulbTimerDelay", "3"}});
    int stateAfterTap = -1;
    CRect rectAfterTap;
    bool popupAfterTap = true;
    int stateThreeSecondsOn = -1;
    int stateFourSecondsOn = -1;
    program.Screen()
        .Script()
        .AdvanceClock(4000)
        .Tap(kCollapsed.CenterPoint())
        .Call([&] {
            stateAfterTap = ToolbarState();
            rectAfterTap = ToolbarRect();
            popupAfterTap = PopupMenuWindow() != nullptr;
        })
        .AdvanceClock(3000)
        .Call([&] { stateThreeSecondsOn = ToolbarState(); })
        .AdvanceClock(1000)
        .Call([&] {
            stateFourSecondsOn = ToolbarState();
            PostExit();
        });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_EQ(stateAfterTap, 1);
    EXPECT_EQ(rectAfterTap, CRect(CPoint(480 - kExpanded.cx, 640 - 64), kExpanded));
    EXPECT_FALSE(popupAfterTap);
    EXPECT_EQ(stateThreeSecondsOn, 1);
    EXPECT_EQ(stateFourSecondsOn, 0);
}

} // namespace
