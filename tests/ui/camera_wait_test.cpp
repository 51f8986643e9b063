// File > Camera while its capture program runs: the program waits for the shot with the screen
// still painting under the wait cursor, the user's taps reach nothing meanwhile, and a close
// request made during the shot closes the program once the shot has ended. The capture program
// here is a shell script that writes its shot only when the test lets it, through a FIFO.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/message_box/message_box_script.h"
#include "platform/testing/started_programs.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

constexpr int kFileCell = 0;
constexpr int kSendCell = 4;
constexpr int kCameraItem = 1;
constexpr COLORREF kCanvas = RGB(255, 255, 0); // the default canvas colour

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class CameraWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ClearRecordedMessageBoxes();
        PlantSettings(program, {{"CameraRotation", "0"}});
        CLDIB shot;
        ASSERT_TRUE(shot.Create(200, 150, 24));
        ASSERT_EQ(shot.SaveJPEG(L"\\shot.jpg", 90, 1), 0);
        release = program.HostPath("\\release");
        ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
        // Reading the FIFO blocks until the test writes to it; only then is the shot written.
        const std::string script = program.HostPath("\\capture.sh");
        WriteBytes(script, "read line < \"$1\"\ncp \"$2\" \"$3\"\n");
        command = L"sh \"" + Wide(script) + L"\" \"" + Wide(release) + L"\" \"" +
            Wide(program.HostPath("\\shot.jpg")) + L"\" {file}";
    }

    void SetCameraCommand() const
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"\\Hardware\\Camera", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"Command", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }

    // Lets the capture program write its shot (opening the FIFO waits for the program to read it).
    void ReleaseTheShot() const
    {
        int fd = ::open(release.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "go\n", 3), 3);
        ::close(fd);
    }

    ProgramRun program;
    std::string release;
    std::wstring command;
};

TEST_F(CameraWait, TheScreenPaintsInputIsDroppedAndACloseWaitsForTheShot)
{
    CRect popup;
    bool popupGoneDuringShot = false, repaintedDuringShot = false, waitCursorDuringShot = false;
    bool sendPopupOpened = true, runningAfterClose = false;
    program.Screen()
        .Script()
        .Call([&] {
            SetCameraCommand();
            TapNow(ToolbarCellCentre(kFileCell));
        })
        .Call([&] {
            popup = ScreenRect(PopupMenuWindow());
            TapNow(PopupItemRect(kCameraItem, MainFrame()->GetFileItemSize()).CenterPoint());
        })
        // The capture program runs now and waits for the test.
        .Call([&] {
            popupGoneDuringShot = PopupMenuWindow() == nullptr;
            // Where the popup was, the canvas shows again: the screen was painted.
            repaintedDuringShot = program.Screen().Pixel(popup.left + 3, popup.top + 3) == kCanvas;
            waitCursorDuringShot = ::GetCursor() == ::LoadCursorW(nullptr, IDC_WAIT);
            // A tap on Send during the shot must not open its popup, now or later.
            TapNow(ToolbarCellCentre(kSendCell));
        })
        .Call([&] { sendPopupOpened = PopupMenuWindow() != nullptr; })
        .CloseWindow()
        .Call([&] {
            runningAfterClose = MainFrame() != nullptr && ::IsWindow(MainFrame()->m_hWnd);
            ReleaseTheShot();
            platform::testing::WaitForWaitedPrograms();
        });
    EXPECT_EQ(program.Run(), 0) << "the close, held during the shot, ends the program";
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());
    EXPECT_FALSE(program.Screen().BlockedWithoutInput());
    EXPECT_TRUE(popupGoneDuringShot);
    EXPECT_TRUE(repaintedDuringShot);
    EXPECT_TRUE(waitCursorDuringShot);
    EXPECT_FALSE(sendPopupOpened);
    EXPECT_TRUE(runningAfterClose) << "the close waits for the shot";
    EXPECT_TRUE(std::filesystem::exists(program.HostPath("\\My Documents\\IMG_0001.jpg")))
        << "the shot was taken to its end";
    for (const auto& box : platform::RecordedMessageBoxes())
        ADD_FAILURE() << "unexpected box: " << std::string(box.request.text.begin(), box.request.text.end());
}

} // namespace
