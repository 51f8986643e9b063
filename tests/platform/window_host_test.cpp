// The host side: the launcher's options and device root, message boxes on the headless screen (from
// the script) and on the device screen (the real window's presenter, driven by taps and keys).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/device.h"
#include "platform/launcher.h"
#include "platform/message_box/message_box_script.h"
#include "platform/message_box/screen_message_box.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

namespace {

// Parses the launcher's options, prepares a device root, and then raises message boxes over a real
// owner window by two routes. MessageBoxW takes an answer queued beforehand, while
// ShowMessageBoxOnScreen opens a window and runs until a button is chosen. That second call
// blocks, so the tests act through a wait handler set before it: the handler queues taps or keys
// and returns true, or returns false when it has nothing more to give. Checks on the answer and
// the owner follow once the call returns.
TEST(WindowLauncher, OptionsAreParsedAndCheckedBeforeAnythingStarts)
{
    // Rows with ok false stop at the error check, so their zeros and null idle are never compared;
    // a null device in a good row stands for the default root.
    struct Case {
        const char* why;
        std::vector<const char*> args;
        bool ok;
        int width;
        int height;
        int scale;
        const char* device;
        const char* idle;
    } cases[] = {
        {"defaults", {}, true, 480, 640, 1, nullptr, ""},
        {"every option",
         {"--device", "/tmp/d", "--screen", "240x320", "--scale", "2", "--notify-idle", "/tmp/i"},
         true,
         240,
         320,
         2,
         "/tmp/d",
         "/tmp/i"},
        {"the = form", {"--screen=640x480", "--scale=3"}, true, 640, 480, 3, nullptr, ""},
        {"landscape small screen", {"--screen", "480x272"}, true, 480, 272, 1, nullptr, ""},
        {"a size the device does not come in", {"--screen", "800x600"}, false, 0, 0, 0, nullptr, nullptr},
        {"a size that is no size", {"--screen", "480by640"}, false, 0, 0, 0, nullptr, nullptr},
        {"scale zero", {"--scale", "0"}, false, 0, 0, 0, nullptr, nullptr},
        {"scale not a number", {"--scale", "2x"}, false, 0, 0, 0, nullptr, nullptr},
        {"an option without its value", {"--device"}, false, 0, 0, 0, nullptr, nullptr},
        {"an unknown option", {"--fullscreen"}, false, 0, 0, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Argument zero is the program name. The defaults row passes nothing else, so the parser
        // must not take it for an option.
        std::vector<const char*> argv{"scrivelark"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Fresh for each row, so a value set by one row, such as scale 2, cannot pass for the
        // default of the next.
        platform::LaunchOptions options;
        std::string error;
        bool ok = platform::ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), &options, &error);
        EXPECT_EQ(ok, c.ok) << c.why;
        if (!ok) {
            // A refusal must say why. Skipping the rest also keeps the null idle of these rows out
            // of a string comparison.
            EXPECT_FALSE(error.empty()) << c.why;
            continue;
        }
        EXPECT_EQ(options.width, c.width) << c.why;
        EXPECT_EQ(options.height, c.height) << c.why;
        EXPECT_EQ(options.scale, c.scale) << c.why;
        EXPECT_EQ(options.deviceRoot, c.device ? std::string(c.device) : platform::DefaultDeviceRoot()) << c.why;
        EXPECT_EQ(options.notifyIdleFile, c.idle) << c.why;
    }
}

TEST(WindowLauncher, TheFirstStartMakesTheDeviceFolders)
{
    test_support::HeadlessDevice device;
    // Nothing has made this folder yet, so the call has to create the root itself as well as the
    // folder inside it.
    std::string root = device.Root() + "/fresh device";
    std::string error;
    ASSERT_TRUE(platform::PrepareDeviceRoot(root, &error)) << error;
    namespace fs = std::filesystem;
    EXPECT_TRUE(fs::is_directory(root + "/My Documents"));
    // Success also makes the prepared folder the root that DeviceRoot reports.
    EXPECT_EQ(platform::DeviceRoot(), root);
    ASSERT_TRUE(platform::PrepareDeviceRoot(root, &error)) << "a second start finds them in place";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next call meets it.
    std::ofstream(root + "/blocker") << "x";
    EXPECT_FALSE(platform::PrepareDeviceRoot(root + "/blocker", &error)) << "a file where the root should be";
    EXPECT_NE(error.find("blocker"), std::string::npos);
}

class WindowMessageBoxes : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        window_test::RegisterRecorders();
        owner = window_test::MakeTopLevel({0, 26, 480, 640});
        screen.RunUntilIdle();
    }
    HWND owner = nullptr;
};

TEST_F(WindowMessageBoxes, TheHeadlessScreenAnswersFromTheScriptAndRecordsTheOwner)
{
    // The answer goes in first, because the call below takes it without any tap or key.
    platform::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBoxW(owner, L"Do You want to save\nyour drawing", L"Scrive-Lark", MB_YESNO), IDNO);
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.owner, owner);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "no modal window was left behind";
}

TEST_F(WindowMessageBoxes, TheOnScreenBoxIsModalAndAnswersTheTappedButton)
{
    // Filled in by hand because the presenter is called directly, past MessageBoxW and its queued
    // answers.
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = L"Do You want to save\nyour drawing";
    request.caption = L"Scrive-Lark";
    request.type = MB_YESNO;

    // While the box waits, check that its owner is disabled and tap "No": the right-hand one of
    // the two buttons centred in the box's bottom row.
    bool ownerDisabled = false;
    int waits = 0;
    screen.SetWaitHandler([&](int) {
        // Only the first wait gets a tap. If that tap missed the button, the second wait gives up
        // instead of tapping again.
        if (++waits > 1)
            return false;
        HWND box = FindWindowW(L"ScrivelarkMessageBox", nullptr);
        if (!box)
            return false;
        // Has to be read here, while the box is up: the owner is enabled again by the time the
        // call returns.
        ownerDisabled = !IsWindowEnabled(owner);
        RECT client{};
        GetClientRect(box, &client);
        int unit = GetSystemMetrics(SM_CYMENU);
        int margin = unit / 3;
        // The button's centre lies one unit right of the middle and half a unit above the bottom
        // margin. With a unit of 24, for example, the margin is 8 and the point is 24 right of the
        // middle and 20 above the bottom edge.
        POINT no{client.right / 2 + unit, client.bottom - margin - unit / 2};
        // Stylus input is queued in screen coordinates, so the client point is converted first.
        ClientToScreen(box, &no);
        platform::QueueStylus(platform::StylusAction::Down, no);
        platform::QueueStylus(platform::StylusAction::Up, no);
        return true;
    });
    EXPECT_EQ(platform::ShowMessageBoxOnScreen(request), IDNO);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(FindWindowW(L"ScrivelarkMessageBox", nullptr), nullptr);
}

TEST_F(WindowMessageBoxes, APressOutAndBackAnswersAndOneThatLostTheCaptureDoesNot)
{
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = L"Discard the note?";
    request.caption = L"Scrive-Lark";
    request.type = MB_YESNO;
    // Each step runs when the box waits for input; "Yes" is the left of the two buttons.
    std::vector<std::function<void(HWND box, POINT yes)>> steps;
    // The handler holds this counter and the step list by reference, so resetting both is enough
    // to drive the second box.
    size_t step = 0;
    screen.SetWaitHandler([&](int) {
        HWND box = FindWindowW(L"ScrivelarkMessageBox", nullptr);
        if (!box || step >= steps.size())
            return false;
        RECT client{};
        GetClientRect(box, &client);
        int unit = GetSystemMetrics(SM_CYMENU);
        POINT yes{client.right / 2 - unit, client.bottom - unit / 3 - unit / 2};
        ClientToScreen(box, &yes);
        steps[step++](box, yes);
        return true;
    });

    // The stylus slides off the button to the lower left of the screen and comes back before the
    // lift. All four events are queued at one wait, hence the count of one step.
    steps = {[](HWND, POINT yes) {
        platform::QueueStylus(platform::StylusAction::Down, yes);
        platform::QueueStylus(platform::StylusAction::Move, {5, 630});
        platform::QueueStylus(platform::StylusAction::Move, yes);
        platform::QueueStylus(platform::StylusAction::Up, yes);
    }};
    EXPECT_EQ(platform::ShowMessageBoxOnScreen(request), IDYES);
    EXPECT_EQ(step, 1u);

    // Starts the second list at its first entry; left at 1, the press would be skipped.
    step = 0;
    HWND pressedBox = nullptr;
    // The press has a step of its own so that the box has handled it before the next step takes
    // the capture away.
    steps = {[](HWND, POINT yes) { platform::QueueStylus(platform::StylusAction::Down, yes); },
             [&](HWND box, POINT yes) {
                 // Noted before the capture moves, to show that the press had really taken it.
                 pressedBox = GetCapture();
                 SetCapture(owner); // something else takes the stylus
                 // With no capture left, the lift goes to the window under it, which is the box,
                 // at the very button pressed. Only the lost capture keeps it from answering.
                 ReleaseCapture();
                 platform::QueueStylus(platform::StylusAction::Up, yes);
             },
             [](HWND, POINT yes) {
                 // "No" mirrors "Yes" about the box's middle.
                 POINT no{yes.x + 2 * GetSystemMetrics(SM_CYMENU), yes.y};
                 platform::QueueStylus(platform::StylusAction::Down, no);
                 platform::QueueStylus(platform::StylusAction::Up, no);
             }};
    EXPECT_EQ(platform::ShowMessageBoxOnScreen(request), IDNO) << "the lift after the loss did not answer";
    // Three steps mean the box was still waiting after the lift on "Yes".
    EXPECT_EQ(step, 3u);
    EXPECT_NE(pressedBox, nullptr);
}

TEST_F(WindowMessageBoxes, EnterTakesTheDefaultButtonAndEscapeOnlyCancelsABoxWithAWayOut)
{
    // One key each time the box waits; Return after an Escape shows that the Escape left the box up.
    struct Case {
        const char* why;
        UINT type;
        // Sent in order, and only the last one is expected to close the box.
        std::vector<UINT> keys;
        int answer;
    } cases[] = {
        {"Enter on Yes/No", MB_YESNO, {VK_RETURN}, IDYES},
        {"Enter with the second button as default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {"Escape on Yes/No/Cancel", MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
        {"Escape on OK/Cancel", MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {"Escape on OK", MB_OK, {VK_ESCAPE}, IDOK},
        // No is a choice: a question without Cancel is not answered by Escape.
        {"Escape on Yes/No", MB_YESNO | MB_DEFBUTTON2, {VK_ESCAPE, VK_RETURN}, IDNO},
        {"Escape on Yes/No, then Enter", MB_YESNO, {VK_ESCAPE, VK_ESCAPE, VK_RETURN}, IDYES},
        {"Escape on Abort/Retry/Ignore", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {VK_ESCAPE, VK_RETURN}, IDRETRY},
    };
    for (const Case& c : cases) {
        platform::MessageBoxRequest request;
        request.owner = owner;
        request.text = L"text";
        request.caption = L"Scrive-Lark";
        request.type = c.type;
        std::size_t sent = 0;
        screen.SetWaitHandler([&](int) {
            if (sent == c.keys.size())
                return false;
            UINT key = c.keys[sent++];
            platform::QueueKey(key, true);
            platform::QueueKey(key, false);
            return true;
        });
        EXPECT_EQ(platform::ShowMessageBoxOnScreen(request), c.answer) << c.why;
        // Catches a box that closed too soon: in the row with two Escapes, closing at the first
        // would leave the count at 1, not 3.
        EXPECT_EQ(sent, c.keys.size()) << c.why << ": the box went before its last key";
    }
    // The last handler refers to locals of a finished loop pass, so it is removed before it could
    // be called again.
    screen.SetWaitHandler(nullptr);
    EXPECT_FALSE(screen.BlockedWithoutInput());
}

} // namespace
