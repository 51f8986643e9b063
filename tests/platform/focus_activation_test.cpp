// Activation and the keyboard: the order of WM_ACTIVATE, WM_KILLFOCUS and WM_SETFOCUS when windows
// are activated, tapped, hidden, destroyed or disabled, and keys and text reaching the focus.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

using namespace window_test;

namespace {

// Checks which activation and focus messages windows receive, and in what order, on a fixed scene:
// a frame with an edit, and a popup dialog owned by the frame with a field. The windows' messages
// go to a shared log, which SetUp empties once the scene is built. A test moves the focus where it
// needs it, clears the log again, performs an action and compares Trace or Only with what it
// expects. The dialog is active when a test starts.
class FocusActivation : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        RegisterRecorders();
        frame = MakeTopLevel({0, 26, 480, 640});
        edit = MakeChild(frame, {10, 10, 200, 40}, 1);
        SetFocus(edit);
        // The frame is passed as owner, not parent, since the style is WS_POPUP; activation falls
        // back to it when the dialog goes.
        dialog = CreateWindowExW(0, L"Recorder", L"dialog", WS_POPUP | WS_VISIBLE, 40, 100, 400, 300, frame, nullptr,
                                 nullptr, nullptr);
        field = MakeChild(dialog, {10, 10, 200, 40}, 2);
        screen.RunUntilIdle();
        Log().clear();
    }
    void TearDown() override
    {
        SetHandler(nullptr);
        HeadlessDeviceTest::TearDown();
    }

    // The activation and focus messages, as "window:message:state" for a readable comparison.
    std::vector<std::string> Trace()
    {
        std::vector<std::string> out;
        auto name = [this](HWND w) {
            return w == frame ? "frame" : w == edit ? "edit" : w == dialog ? "dialog" : w == field ? "field" : "other";
        };
        for (const Seen& s : Only({WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS})) {
            std::string line = name(s.window);
            // The low word of wParam is the state (0 inactive, 1 active, 2 by click) and lParam
            // the other window, so the dialog yielding to the frame gives dialog:activate:0:frame.
            if (s.message == WM_ACTIVATE)
                line += ":activate:" + std::to_string(LOWORD(s.wParam)) + ":" +
                    (s.lParam ? name(reinterpret_cast<HWND>(s.lParam)) : "none");
            else
                line += std::string(s.message == WM_SETFOCUS ? ":setfocus:" : ":killfocus:") +
                    (s.wParam ? name(reinterpret_cast<HWND>(s.wParam)) : "none");
            out.push_back(line);
        }
        return out;
    }

    HWND frame = nullptr, edit = nullptr, dialog = nullptr, field = nullptr;
};

// The focus passes through the frame on its way: activation gives the frame itself the keyboard,
// then the requested move takes it from the frame to the edit. Hence two kill and set pairs follow
// the two activations.
TEST_F(FocusActivation, ActivationComesBeforeTheKeyboardMoves)
{
    SetFocus(field);
    Log().clear();
    SetFocus(edit);
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"dialog:activate:0:frame", "frame:activate:1:dialog", "field:killfocus:frame",
                                        "frame:setfocus:field", "frame:killfocus:edit", "edit:setfocus:frame"}));
}

TEST_F(FocusActivation, ATapActivatesWithClickActive)
{
    ASSERT_EQ(GetActiveWindow(), dialog);
    // The dialog starts at y 100 and is 300 high, so its last row is 399 and y 400 lands on the
    // frame.
    screen.Tap({300, 400}); // on the frame, below the dialog
    auto activations = Only({WM_ACTIVATE});
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].window, dialog);
    EXPECT_EQ(LOWORD(activations[0].wParam), static_cast<WORD>(WA_INACTIVE));
    EXPECT_EQ(activations[1].window, frame);
    EXPECT_EQ(LOWORD(activations[1].wParam), static_cast<WORD>(WA_CLICKACTIVE));
}

TEST_F(FocusActivation, AHiddenOrDestroyedActiveWindowHearsItLostActivationFirst)
{
    SetFocus(field);
    Log().clear();
    ShowWindow(dialog, SW_HIDE);
    // Hiding takes the keyboard away before the activation moves, so the frame's WM_SETFOCUS names
    // no previous window. Destruction, below, reports the activation first.
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"field:killfocus:none", "dialog:activate:0:frame", "frame:activate:1:dialog",
                                        "frame:setfocus:none"}));
    EXPECT_EQ(GetActiveWindow(), frame);

    ShowWindow(dialog, SW_SHOW);
    SetFocus(field);
    Log().clear();
    DestroyWindow(dialog);
    auto trace = Trace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0], "dialog:activate:0:frame");
    EXPECT_EQ(trace[1], "frame:activate:1:dialog") << "the owner hears which window it took over from";
    // WM_DESTROY comes after the activation moved.
    auto order = Only({WM_ACTIVATE, WM_DESTROY});
    EXPECT_EQ(order.back().message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), frame);

    // A window without an owner leaves nobody active.
    HWND lone = MakeTopLevel({0, 100, 100, 200});
    SetActiveWindow(lone);
    Log().clear();
    DestroyWindow(lone);
    // The one message is the loss of activation, as the log was cleared after the window became
    // active.
    EXPECT_EQ(Messages(lone, {WM_ACTIVATE}).size(), 1u);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(FocusActivation, DisablingTheFocusWindowTakesTheKeyboardButNotActivation)
{
    SetFocus(field);
    Log().clear();
    EnableWindow(field, FALSE);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"field:killfocus:none"}));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(SetFocus(field), nullptr) << "a disabled window cannot take the keyboard";
}

TEST_F(FocusActivation, KeysAndTextReachTheFocusWindowInOrder)
{
    SetFocus(field);
    Log().clear();
    screen.Key('A');
    screen.Type(L"é1");
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const Seen& s : Only({WM_KEYDOWN, WM_KEYUP, WM_CHAR})) {
        EXPECT_EQ(s.window, field);
        // Type may also send key messages for its characters; these are left out of the
        // comparison, though their window is still checked above.
        if (s.message == WM_CHAR || s.wParam == 'A')
            seen.emplace_back(s.message, s.wParam);
    }
    EXPECT_EQ(seen,
              (std::vector<std::pair<UINT, WPARAM>>{
                  {WM_KEYDOWN, 'A'}, {WM_CHAR, L'a'}, {WM_KEYUP, 'A'}, {WM_CHAR, L'é'}, {WM_CHAR, L'1'}}));
}

} // namespace
