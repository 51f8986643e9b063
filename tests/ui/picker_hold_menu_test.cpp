// The Save picker's tap-and-hold menu as a user meets it: the stylus held on a file row until the
// menu comes, lifted, an item of the menu tapped; then the next tap, on the name field or on the
// Close soft key, must reach that control and not the list the hold began on.
#include <gtest/gtest.h>

#include <string>

#include "controls/WndFilePicker.h"
#include "platform/message_box/message_box_script.h"
#include "tests/support/stylus_taps.h"
#include "tests/ui/program_fixture.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

constexpr int kSaveCell = 5;
const CPoint kSoftKeyClose(360, 620);

HWND PickerControl(int id) { return ::GetDlgItem(::GetDlgItem(::GetActiveWindow(), 9001), id); }

std::wstring TextOf(HWND window)
{
    wchar_t text[MAX_PATH] = {};
    ::GetWindowTextW(window, text, MAX_PATH);
    return text;
}

// The centre of item `index` of the popup menu shown, whose items share its height alike.
CPoint MenuItemCentre(int index, int count)
{
    CRect popup = ScreenRect(PopupMenuWindow());
    int inside = popup.Height() - 2; // the one-pixel border
    return CPoint(popup.CenterPoint().x, popup.top + 1 + inside * (2 * index + 1) / (2 * count));
}

enum class Then { TapField, TapClose };

struct HoldCase {
    const char* name;
    int menuItem; // 0 "Delete", 1 "Cancel"
    int answer;   // to the delete question, when one is asked
    Then then;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class PickerHoldMenu : public ::testing::TestWithParam<HoldCase> {};

TEST_P(PickerHoldMenu, TheTapAfterTheMenuReachesTheControlUnderIt)
{
    const HoldCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program);
    WriteBytes(program.HostPath("\\My Documents\\held.jpg"), "not a picture");
    std::wstring fieldBefore, fieldAfter;
    int extensionBefore = -2, extensionAfter = -2;
    bool pickerOpenAfter = true;
    auto s = program.Screen().Script();
    s.Call([] { TapNow(ToolbarCellCentre(kSaveCell)); });
    // The picker lists "..", then the file: the stylus goes down on the file's row and stays.
    s.Call([&] {
        fieldBefore = TextOf(PickerControl(WndFilePicker::kNameId));
        extensionBefore =
            static_cast<int>(::SendMessageW(PickerControl(WndFilePicker::kExtensionId), CB_GETCURSEL, 0, 0));
        POINT at{};
        ASSERT_TRUE(test_support::ListRowPoint(PickerControl(WndFilePicker::kListId), 1, &at));
        platform::QueueStylus(platform::StylusAction::Down, at);
    });
    s.AdvanceClock(1500);
    // The menu is up under the stylus, which is lifted where it was held; then an item is tapped.
    s.Call([&] {
        ASSERT_NE(PopupMenuWindow(), nullptr) << "no menu after the hold";
        POINT at{};
        ASSERT_TRUE(test_support::ListRowPoint(PickerControl(WndFilePicker::kListId), 1, &at));
        platform::QueueStylus(platform::StylusAction::Up, at);
    });
    s.Call([&] {
        ASSERT_NE(PopupMenuWindow(), nullptr) << "the lift after the hold closed the menu";
        TapNow(MenuItemCentre(c.menuItem, 2));
    });
    if (c.menuItem == 0)
        s.Answer(c.answer);
    if (c.then == Then::TapField)
        s.Call([] { TapNow(ScreenRect(PickerControl(WndFilePicker::kNameId)).CenterPoint()); });
    else
        s.Tap(kSoftKeyClose);
    s.Call([&] {
        HWND field = PickerControl(WndFilePicker::kNameId);
        pickerOpenAfter = field != nullptr;
        if (pickerOpenAfter) {
            fieldAfter = TextOf(field);
            extensionAfter =
                static_cast<int>(::SendMessageW(PickerControl(WndFilePicker::kExtensionId), CB_GETCURSEL, 0, 0));
            CancelOpenDialog();
        }
    });
    s.Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone()) << program.Screen().StepsLeft() << " steps were not taken";
    if (c.then == Then::TapField) {
        ASSERT_TRUE(pickerOpenAfter);
        EXPECT_EQ(fieldAfter, fieldBefore) << "the tap on the field reached the list";
        EXPECT_EQ(extensionAfter, extensionBefore);
    } else {
        EXPECT_FALSE(pickerOpenAfter) << "Close did not close the picker";
    }
}

INSTANTIATE_TEST_SUITE_P(Program, PickerHoldMenu,
                         ::testing::Values(HoldCase{"CancelThenField", 1, 0, Then::TapField},
                                           HoldCase{"CancelThenClose", 1, 0, Then::TapClose},
                                           // the question's own loop comes between the menu and the next tap
                                           HoldCase{"DeleteRefusedThenClose", 0, IDNO, Then::TapClose},
                                           HoldCase{"DeletedThenField", 0, IDYES, Then::TapField}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

} // namespace
