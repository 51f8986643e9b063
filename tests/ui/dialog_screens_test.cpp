// The Upload dialog and the file picker in the running program, on the full and the half-size
// screen, as pictures and under the stylus: Upload's OK and Cancel lie inside its client area and
// answer taps even with no mail account to choose, the picker covers everything between the
// task bar and its soft-key bar, whose "Close" key ends it, and the Save picker's extension list
// drops with every extension in view.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/WndFilePicker.h"
#include "platform/message_box/message_box_script.h"
#include "resources/resource.h"
#include "tests/support/screen_png.h"
#include "tests/support/stylus_taps.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;
using test_support::ClientOnScreen;

void PostCommand(unsigned command) { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, command, 0); }

std::string Reference(const char* name, CSize size)
{
    return std::string(SCRIVELARK_TEST_DATA) + "/ui/references/" + name + "_" + std::to_string(size.cx) + "x" +
        std::to_string(size.cy) + ".png";
}

class DialogScreens : public ::testing::TestWithParam<CSize> {};

TEST_P(DialogScreens, UploadHoldsItsButtonsAndTheyAnswerTapsWithoutAMailAccount)
{
    CSize size = GetParam();
    ProgramRun program(size.cx, size.cy);
    PlantSettings(program);
    // A device without message stores: no mail account to choose.
    std::filesystem::create_directories(std::filesystem::path(program.Root()) / "Windows" / "Messaging");
    platform::ClearRecordedMessageBoxes();
    int accounts = -1;
    CRect client, ok, cancel;
    HWND dialog = nullptr;
    bool labelFits = false;
    bool closedByCancel = false;
    ::testing::AssertionResult looks = ::testing::AssertionFailure();
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([] { PostCommand(IDM_SEND_FACEBOOK); }).AdvanceClock(1);
    script.Call([&] {
        dialog = ::GetActiveWindow();
        accounts = static_cast<int>(::SendDlgItemMessageW(dialog, IDC_FACEBOOK_ACCOUNT, CB_GETCOUNT, 0, 0));
        client = ClientOnScreen(dialog);
        ::GetWindowRect(::GetDlgItem(dialog, IDOK), &ok);
        ::GetWindowRect(::GetDlgItem(dialog, IDCANCEL), &cancel);
        // The address label shows its whole text on one line.
        HWND label = ::GetDlgItem(dialog, IDC_FACEBOOK_ADDRESS_LABEL);
        wchar_t text[128] = {};
        ::GetWindowTextW(label, text, 128);
        CRect labelRect;
        ::GetClientRect(label, &labelRect);
        HDC dc = ::GetDC(label);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(label, WM_GETFONT, 0, 0)));
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(label, dc);
        labelFits = extent.cx <= labelRect.Width() && extent.cy <= labelRect.Height();
        looks = test_support::ScreenMatchesReference(Reference("upload", size), 8);
        TapNow(ok.CenterPoint());
    });
    // No address typed: OK asks for one, and the dialog stays.
    script.Answer(IDOK);
    script.Call([&] { TapNow(cancel.CenterPoint()); });
    script.Call([&] {
        closedByCancel = !::IsWindow(dialog);
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(looks);
    EXPECT_EQ(accounts, 0);
    EXPECT_TRUE(client.PtInRect(ok.TopLeft()) && client.PtInRect(ok.BottomRight() - CSize(1, 1))) << "OK";
    EXPECT_TRUE(client.PtInRect(cancel.TopLeft()) && client.PtInRect(cancel.BottomRight() - CSize(1, 1)))
        << "Cancel";
    EXPECT_TRUE(labelFits);
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text,
              L"Please enter your m.facebook.com upload e-mail address");
    EXPECT_TRUE(closedByCancel);
}

TEST_P(DialogScreens, FilePickerCoversEverythingBetweenTheBarsAndItsCloseKeyEndsIt)
{
    CSize size = GetParam();
    ProgramRun program(size.cx, size.cy);
    PlantSettings(program);
    PlantDatedListRow(program.HostPath("\\My Documents\\photo.png"));
    CRect taskBar, picker, softKeys;
    HWND dialog = nullptr;
    bool closed = false;
    ::testing::AssertionResult looks = ::testing::AssertionFailure();
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([] { PostCommand(IDM_FILE_OPEN); }).AdvanceClock(1);
    script.Call([&] {
        dialog = ::GetActiveWindow();
        ::GetWindowRect(::FindWindowW(L"HHTaskBar", nullptr), &taskBar);
        ::GetWindowRect(dialog, &picker);
        ::GetWindowRect(::FindWindowW(L"menu_worker", nullptr), &softKeys);
        looks = test_support::ScreenMatchesReference(Reference("file_picker", size), 8);
        // "Close", the second of the two soft keys, which share the bar beside the input-panel
        // button's corner.
        int keys = softKeys.Width() - softKeys.Height() * 3 / 2;
        TapNow(CPoint(softKeys.left + keys * 3 / 4, softKeys.CenterPoint().y));
    });
    script.Call([&] {
        closed = !::IsWindow(dialog);
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(looks);
    EXPECT_EQ(picker, CRect(0, taskBar.bottom, size.cx, softKeys.top));
    EXPECT_EQ(softKeys.bottom, size.cy);
    EXPECT_TRUE(closed);
}

// Save's picker with its extension chooser tapped open: the dropped list is as high as the layout
// gives it for three extensions (four layout rows with the field), not one row. On the full screen
// that shows ".bmp", ".jpg" and ".png" together; on the half-size screen the list's rows are
// taller than a layout row, and two show at a time.
TEST_P(DialogScreens, SavePickerDropsItsExtensionListAsHighAsTheLayoutGivesIt)
{
    CSize size = GetParam();
    ProgramRun program(size.cx, size.cy);
    PlantSettings(program);
    int count = -1, top = -1, shown = 0;
    bool dropped = false;
    ::testing::AssertionResult looks = ::testing::AssertionFailure();
    HWND chooser = nullptr;
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([] { PostCommand(IDM_FILE_SAVE); }).AdvanceClock(1);
    int droppedHeight = -1, rowHeight = 0;
    script.Call([&] {
        HWND browser = ::GetDlgItem(::GetActiveWindow(), 9001);
        chooser = ::GetDlgItem(browser, WndFilePicker::kExtensionId);
        if (auto* picker = dynamic_cast<WndFilePicker*>(CWnd::FromHandlePermanent(browser)))
            rowHeight = picker->RowHeight();
        CRect rect;
        ::SendMessageW(chooser, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
        droppedHeight = rect.Height();
        TapNow(ScreenRect(chooser).CenterPoint());
    });
    script.AdvanceClock(1).Call([&] {
        dropped = ::SendMessageW(chooser, CB_GETDROPPEDSTATE, 0, 0) != 0;
        count = static_cast<int>(::SendMessageW(chooser, CB_GETCOUNT, 0, 0));
        // The dropped list is the window just below the field that holds the chooser's entries.
        CRect field = ScreenRect(chooser);
        HWND list = ::WindowFromPoint(CPoint(field.left + 4, field.bottom + 2));
        if (list != nullptr && list != chooser && ::SendMessageW(list, LB_GETCOUNT, 0, 0) == count) {
            top = static_cast<int>(::SendMessageW(list, LB_GETTOPINDEX, 0, 0));
            CRect client;
            ::GetClientRect(list, &client);
            for (int i = 0; i < count; ++i) {
                CRect row;
                ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&row));
                shown += row.top >= client.top && row.bottom <= client.bottom ? 1 : 0;
            }
        }
        looks = test_support::ScreenMatchesReference(Reference("save_picker_dropped", size), 8);
    });
    script.Key(VK_ESCAPE).Call([] { CancelOpenDialog(); });
    script.Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(droppedHeight, rowHeight * (2 + 2));
    EXPECT_EQ(shown, size.cx >= 480 ? 3 : 2) << "extensions in view at once";
    EXPECT_LE(top, 3 - shown);
    EXPECT_TRUE(looks);
}

INSTANTIATE_TEST_SUITE_P(Program, DialogScreens, ::testing::Values(CSize(480, 640), CSize(240, 320)),
                         [](const auto& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

} // namespace
