// The toolbar's File and Send popups in the running program: the File items drawn from the skin's
// strip above the File cell, a choice made with the stylus, and what a dismissed popup does to
// the toolbar.
#include <gtest/gtest.h>

#include "platform/message_box/message_box_script.h"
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

} // namespace
