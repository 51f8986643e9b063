// Return and Escape while a combo box's list is dropped, in the dialogs where a user meets them
// (the Save picker's extension chooser, a drop-down list of the settings sheet): Return chooses the
// highlighted entry and closes the list, Escape closes it unchanged, and neither reaches the
// dialog, which stays open.
#include <gtest/gtest.h>

#include <string>

#include "controls/WndFilePicker.h"
#include "tests/support/settings_sheet_driver.h"
#include "tests/ui/program_fixture.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

constexpr int kSaveCell = 5;
constexpr int kCanvasSizeList = 1018; // of the settings sheet's first page

enum class Where { SavePicker, SettingsSheet };

HWND ComboOf(Where where)
{
    if (where == Where::SavePicker)
        return ::GetDlgItem(::GetDlgItem(::GetActiveWindow(), 9001), WndFilePicker::kExtensionId);
    return test_support::SettingsSheetDriver::PageControl(kCanvasSizeList);
}

struct KeysCase {
    const char* name;
    Where where;
    UINT closingKey;
    int moved; // how far the chosen entry is from the one before the list was dropped
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class DropDownKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(DropDownKeys, ReturnChoosesEscapeCancelsAndTheDialogStaysOpen)
{
    const KeysCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program);
    test_support::SettingsSheetDriver sheet(program.Screen());
    int before = -2, after = -2;
    bool droppedBefore = false, droppedAfter = true, dialogOpenAfter = false;
    auto s = program.Screen().Script();
    if (c.where == Where::SavePicker) {
        s.Call([] { TapNow(ToolbarCellCentre(kSaveCell)); });
    } else {
        s.Call([] { TapNow(ToolbarCellCentre(0)); });
        s.Call([] { TapNow(PopupItemRect(2, MainFrame()->GetFileItemSize()).CenterPoint()); });
    }
    s.Call([&] {
        HWND combo = ComboOf(c.where);
        before = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
        // The entry above the last, so that one step down is always there to take.
        if (before == static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0)) - 1)
            ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(before = before - 1), 0);
        TapNow(ScreenRect(combo).CenterPoint());
    });
    s.Call([&] { droppedBefore = ::SendMessageW(ComboOf(c.where), CB_GETDROPPEDSTATE, 0, 0) != 0; });
    s.Key(VK_DOWN).Key(c.closingKey);
    s.Call([&] {
        HWND combo = ComboOf(c.where);
        dialogOpenAfter = combo != nullptr;
        if (!dialogOpenAfter)
            return;
        droppedAfter = ::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
        after = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
        CancelOpenDialog();
    });
    s.Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone()) << program.Screen().StepsLeft() << " steps were not taken";
    EXPECT_TRUE(droppedBefore) << "the tap did not drop the list";
    ASSERT_TRUE(dialogOpenAfter) << "the key reached the dialog";
    EXPECT_FALSE(droppedAfter) << "the key did not close the list";
    EXPECT_EQ(after, before + c.moved);
}

INSTANTIATE_TEST_SUITE_P(Program, DropDownKeys,
                         ::testing::Values(KeysCase{"PickerReturn", Where::SavePicker, VK_RETURN, 1},
                                           KeysCase{"PickerEscape", Where::SavePicker, VK_ESCAPE, 0},
                                           KeysCase{"SheetReturn", Where::SettingsSheet, VK_RETURN, 1},
                                           KeysCase{"SheetEscape", Where::SettingsSheet, VK_ESCAPE, 0}),
                         [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

} // namespace
