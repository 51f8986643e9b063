// The file-picker dialog run modally on a headless device: its place, the soft keys, OK with an
// empty entry, a pattern and a name, and Close.
#include "controls/DlgPickFile.h"
#include "controls/WndFilePicker.h"
#include "platform/message_box/message_box_script.h"
#include "tests/support/headless_device.h"

using test_support::HeadlessDeviceTest;

namespace {

class DlgPickFileTest : public HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        ::CreateDirectoryW(L"\\My Documents", nullptr);
        platform::ClearRecordedMessageBoxes();
    }
    // Posts a command to the dialog that is up (the soft keys send these ids).
    static void Command(int id)
    {
        HWND dialog = ::GetActiveWindow();
        ::PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    static void Type(const wchar_t* text)
    {
        HWND dialog = ::GetActiveWindow();
        HWND browser = ::GetDlgItem(dialog, 9001);
        ::SetWindowTextW(::GetDlgItem(browser, WndFilePicker::kNameId), text);
    }
};

} // namespace

TEST_F(DlgPickFileTest, SaveModeCompletesTheNameAndEndsWithOk)
{
    ::CreateFileW(L"\\My Documents\\old.png", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DlgPickFile dialog(L"\\My Documents\\", nullptr, DlgPickFile::kSaveMode);
    dialog.SetFilter(L".*[Bb][Mm][Pp]$|.*[Jj][Pp][Gg]|.*[Jj][Pp][Ee][Gg]|.*[Pp][Nn][Gg]$");
    dialog.SetExtensionList(L".bmp|.jpg|.png", 1);
    int rows = -1;
    RECT placed{};
    screen.Script()
        .Call([&] {
            ::GetWindowRect(::GetActiveWindow(), &placed);
            Command(IDOK); // empty entry: stays without a word
        })
        .Call([] {
            Type(L"*.png");
            Command(IDOK); // a pattern is listed; stays
        })
        .Call([&] {
            HWND browser = ::GetDlgItem(::GetActiveWindow(), 9001);
            rows =
                static_cast<int>(::SendMessageW(::GetDlgItem(browser, WndFilePicker::kListId), LVM_GETITEMCOUNT, 0, 0));
            Type(L"sketch ");
            Command(IDOK);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(screen.ScriptDone());
    EXPECT_EQ(rows, 2); // ".." and old.png
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
    EXPECT_STREQ(dialog.GetSelectedPath(), L"\\My Documents\\sketch.jpg");
    EXPECT_EQ(std::wstring(dialog.GetSelectedFolder()), L"\\My Documents\\");
    // Everything between the task bar and the soft-key bar.
    RECT taskBar{};
    ::GetWindowRect(::FindWindowW(L"HHTaskBar", nullptr), &taskBar);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, taskBar.bottom);
    EXPECT_EQ(placed.right, 480);
    EXPECT_EQ(placed.bottom, 640 - ::GetSystemMetrics(SM_CYMENU));
}

TEST_F(DlgPickFileTest, CloseEndsWithCancelAndNoPath)
{
    DlgPickFile dialog(L"\\", nullptr, DlgPickFile::kOpenMode);
    screen.Script().Call([] { Command(IDCANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_STREQ(dialog.GetSelectedPath(), L"");
}

TEST_F(DlgPickFileTest, OpenModeTakesTheTypedName)
{
    ::CreateFileW(L"\\My Documents\\a.jpg", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DlgPickFile dialog(L"\\My Documents", nullptr, DlgPickFile::kOpenMode);
    screen.Script().Call([] {
        Type(L"a.jpg");
        Command(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.GetSelectedPath(), L"\\My Documents\\a.jpg");
}
