// The toolbar's popups in the running program: the File items drawn from the skin's strip above
// the File cell, a choice made with the stylus, what a dismissed popup does to the toolbar, and
// which cell looks pressed while a popup is open.
#include <gtest/gtest.h>

#include "controls/WndDrawPad.h"
#include "platform/message_box/message_box_script.h"
#include "tests/support/screen_png.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

struct FileItemsCase {
    int width;
    int height;
    int item; // side of a File item on the screen
};

void PrintTo(const FileItemsCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class FilePopupItems : public ::testing::TestWithParam<FileItemsCase> {};

// Each of the five items shows its cell of the File strip, the popup stands on the File cell, and
// a tap on the fifth item, Exit, ends the program.
TEST_P(FilePopupItems, AreTheStripsCellsAboveTheFileCellAndExitEndsTheProgram)
{
    const FileItemsCase& c = GetParam();
    ProgramRun program(c.width, c.height);
    PlantSettings(program);
    std::unique_ptr<CLDIB> strip = SkinPicture("menu-sl-file.bmp", c.item);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetHeight(), 5 * c.item);

    CPoint popupAt;
    CPoint expectedAt;
    std::string differences[5];
    platform::ClearRecordedMessageBoxes();
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([&] {
        // The File cell is tapped as a user taps it: at its centre.
        TapNow(ToolbarCellCentre(0));
    });
    script.Call([&] {
        HWND popup = PopupMenuWindow();
        if (popup == nullptr)
            return;
        CRect toolbar = ToolbarRect();
        expectedAt = CPoint(toolbar.left, toolbar.top - 5 * c.item);
        popupAt = ScreenRect(popup).TopLeft();
        CSize itemSize = MainFrame()->GetFileItemSize();
        for (int i = 0; i < 5; ++i) {
            differences[i] = DifferencesOnScreen(
                PopupItemRect(i, itemSize), [&](int x, int y) { return PictureColour(*strip, x, i * c.item + y); });
        }
        TapNow(PopupItemRect(4, itemSize).CenterPoint());
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_EQ(MainFrame(), nullptr);
    EXPECT_EQ(popupAt, expectedAt);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(differences[i], "") << "item " << i;
    // An unmodified sketch closes without a question.
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Program, FilePopupItems,
                         ::testing::Values(
                             // The strip as drawn.
                             FileItemsCase{480, 640, 64},
                             // Items rescaled by a half.
                             FileItemsCase{240, 320, 32},
                             // A short screen: items rescaled by 272 / 640, 64 -> 27.
                             FileItemsCase{480, 272, 27}));

struct DismissCase {
    const char* name;
    int cell; // the toolbar cell that opens the popup
    int stateAfter;
    bool collapsed;
};

void PrintTo(const DismissCase& c, std::ostream* os) { *os << c.name; }

class DismissedPopup : public ::testing::TestWithParam<DismissCase> {};

TEST_P(DismissedPopup, CollapsesTheToolbarOnlyForTheFilePopup)
{
    const DismissCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program);
    bool popupShown = false;
    int stateAfter = -1;
    CRect toolbarAfter;
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([&] { TapNow(ToolbarCellCentre(c.cell)); });
    script.Call([&] { popupShown = PopupMenuWindow() != nullptr; });
    script.Tap(CPoint(100, 100)); // outside the popup
    script.Call([&] {
        stateAfter = ToolbarState();
        toolbarAfter = ToolbarRect();
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(popupShown);
    EXPECT_EQ(stateAfter, c.stateAfter);
    EXPECT_EQ(toolbarAfter, c.collapsed ? CRect(480 - 64, 640 - 64, 480, 640) : CRect(76, 640 - 64, 480, 640));
}

INSTANTIATE_TEST_SUITE_P(Program, DismissedPopup,
                         ::testing::Values(DismissCase{"File", 0, 0, true}, DismissCase{"Send", 4, 1, false}));

constexpr int kPenCell = 2;
constexpr int kColourCell = 3;
constexpr int kPopupFrame = 4;

// The stylus as a user's finger: down on a cell, and lifted only once the popup the cell opened
// is up, so that the popup takes the button-up.
void PressAndLiftOnCell(platform::HeadlessScript& script, int col)
{
    script.Call([col] { platform::QueueStylus(platform::StylusAction::Down, ToolbarCellCentre(col)); });
    script.Call([col] { platform::QueueStylus(platform::StylusAction::Up, ToolbarCellCentre(col)); });
}

CSize CanvasItemSize()
{
    int cx = 0;
    int cy = 0;
    View()->GetCanvas()->GetMenuItemSize(&cx, &cy);
    return CSize(cx, cy);
}

// Which toolbar cells the screen shows from the pressed strip; empty when a cell is neither
// pressed nor normal.
std::vector<int> CellsShownPressed(const CLDIB& normal, const CLDIB& pressed)
{
    std::vector<int> cells;
    for (int col = 0; col < 6; ++col) {
        CPoint centre = ToolbarCellCentre(col);
        // Below its top rows, where an open popup's frame may lie.
        CRect cell(centre - CSize(kSkinCell / 2, kSkinCell / 2 - kPopupFrame), CSize(kSkinCell, kSkinCell - kPopupFrame));
        auto from = [&](const CLDIB& strip) {
            return DifferencesOnScreen(
                cell, [&](int x, int y) { return PictureColour(strip, col * kSkinCell + x, kPopupFrame + y); });
        };
        if (from(pressed).empty())
            cells.push_back(col);
        else if (!from(normal).empty())
            return {-1};
    }
    return cells;
}

// A width chosen in the pen popup, then the colour popup opened: the colour cell looks pressed
// while its popup is open and the pen cell does not; once the colour is chosen no cell does.
TEST(ToolbarPressedCell, OnlyTheCellWhosePopupIsOpenLooksPressed)
{
    ProgramRun program;
    PlantSettings(program);
    std::unique_ptr<CLDIB> normal = SkinPicture("menu-sl-up.bmp");
    std::unique_ptr<CLDIB> pressed = SkinPicture("menu-sl-dn.bmp");
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    std::vector<int> inPenPopup{-2}, inColourPopup{-2}, afterwards{-2};
    ::testing::AssertionResult looks = ::testing::AssertionFailure();
    platform::HeadlessScript script = program.Screen().Script();
    PressAndLiftOnCell(script, kPenCell);
    script.AdvanceClock(1).Call([&] {
        inPenPopup = CellsShownPressed(*normal, *pressed);
        TapNow(PopupItemRect(WndDrawPad::Medium, CanvasItemSize()).CenterPoint());
    });
    PressAndLiftOnCell(script, kColourCell);
    script.AdvanceClock(1).Call([&] {
        inColourPopup = CellsShownPressed(*normal, *pressed);
        looks = test_support::ScreenMatchesReference(
            std::string(SCRIVELARK_TEST_DATA) + "/ui/references/toolbar_colour_popup_480x640.png", 8);
        TapNow(PopupItemRect(0, CanvasItemSize()).CenterPoint());
    });
    script.AdvanceClock(1).Call([&] {
        afterwards = CellsShownPressed(*normal, *pressed);
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_EQ(inPenPopup, std::vector<int>{kPenCell});
    EXPECT_EQ(inColourPopup, std::vector<int>{kColourCell});
    EXPECT_EQ(afterwards, std::vector<int>{});
    EXPECT_TRUE(looks);
}

} // namespace
