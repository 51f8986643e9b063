// Stylus and keys as a person gives them: where taps go, capture, double clicks, focus.
#include <gtest/gtest.h>

#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

using namespace window_test;

namespace {

// Sends taps, drags and keys to a top-level window with one bordered child and checks which window
// got which message. Both windows write what they receive to a shared log, which Only filters by
// message and Messages by window and message. Most steps clear that log, act, and then read it, so
// a forgotten clear would mix in older messages. A test that needs a window to react, for example
// by taking the capture, installs a handler. Input is given in screen coordinates, while the
// logged positions are relative to the client area.
class WindowInput : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        RegisterRecorders();
        top = MakeTopLevel({0, 26, 480, 640});
        // The client origin adds the parent's place, the child's offset and one pixel of border: 0
        // + 40 + 1 = 41 across and 26 + 60 + 1 = 87 down. The expected positions below subtract
        // these.
        pad = MakeChild(top, {40, 60, 240, 260}, 1, WS_CHILD | WS_VISIBLE | WS_BORDER); // client at (41, 87) on screen
        screen.RunUntilIdle();
        // Creating and showing the windows logs messages too; they are dropped so that counts
        // start from nothing.
        Log().clear();
    }
    void TearDown() override
    {
        // Removed before the base class cleans up, so that messages sent meanwhile do not run a
        // test's handler.
        SetHandler(nullptr);
        HeadlessDeviceTest::TearDown();
    }
    // Meant for mouse messages only. The macros keep the sign of each 16-bit half, so -20 stays
    // -20 where a plain low word would read 65516.
    static std::vector<std::pair<int, int>> Points(const std::vector<Seen>& seen)
    {
        std::vector<std::pair<int, int>> points;
        for (const Seen& s : seen)
            points.emplace_back(GET_X_LPARAM(s.lParam), GET_Y_LPARAM(s.lParam));
        return points;
    }
    HWND top = nullptr;
    HWND pad = nullptr;
};

TEST_F(WindowInput, ATapReachesTheWindowUnderItInClientCoordinates)
{
    screen.Tap({51, 97});
    // Not limited to one window, so a count of two also shows that the parent got no copy.
    auto clicks = Only({WM_LBUTTONDOWN, WM_LBUTTONUP});
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].window, pad);
    EXPECT_EQ(clicks[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(clicks[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(Points(clicks)[0], std::make_pair(10, 10));
    EXPECT_EQ(clicks[1].message, static_cast<UINT>(WM_LBUTTONUP));
    // The flags tell the state after the event, so the lift no longer carries the button.
    EXPECT_EQ(clicks[1].wParam & MK_LBUTTON, 0u);

    Log().clear();
    screen.Tap({300, 300});
    EXPECT_EQ(Messages(top, {WM_LBUTTONDOWN}).size(), 1u) << "outside the child the parent takes it";
    Log().clear();
    // One pixel left of and above the client origin at (41, 87).
    screen.Tap({40, 86}); // the child's border
    EXPECT_TRUE(Only({WM_LBUTTONDOWN}).empty()) << "the frame takes no stylus input";
    Log().clear();
    screen.Tap({10, 10}); // the task bar stays in front of the program
    EXPECT_TRUE(Only({WM_LBUTTONDOWN}).empty());
}

TEST_F(WindowInput, WhileCapturedMovesAndTheLiftOutsideArriveWithNegativeCoordinates)
{
    SetHandler([](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_LBUTTONDOWN)
            SetCapture(w);
        // Checks the holder first, so a lift cannot release a capture that belongs to another
        // window.
        if (m == WM_LBUTTONUP && GetCapture() == w)
            ReleaseCapture();
        return false;
    });
    screen.Press({61, 107});
    EXPECT_EQ(GetCapture(), pad);
    screen.MoveTo({21, 47});   // left of and above the pad, over its parent
    screen.MoveTo({300, 300}); // right of and below it
    screen.Release({11, 37});
    EXPECT_EQ(GetCapture(), nullptr);
    auto moves = Only({WM_MOUSEMOVE});
    // Exactly two: neither the press nor the lift adds a move of its own.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].window, pad);
    EXPECT_EQ(moves[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    // 21 - 41 = -20 and 47 - 87 = -40. In the same way (300, 300) becomes (259, 213), and the lift
    // at (11, 37) becomes (-30, -50).
    EXPECT_EQ(Points(moves)[0], std::make_pair(-20, -40));
    EXPECT_EQ(Points(moves)[1], std::make_pair(259, 213));
    auto ups = Only({WM_LBUTTONUP});
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].window, pad);
    EXPECT_EQ(Points(ups)[0], std::make_pair(-30, -50));
    auto changes = Only({WM_CAPTURECHANGED});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].window, pad);

    Log().clear();
    screen.MoveTo({21, 47});
    EXPECT_EQ(Messages(top, {WM_MOUSEMOVE}).size(), 1u) << "after the release moves go where they are";
}

TEST_F(WindowInput, WithoutCaptureTheLiftGoesToTheWindowUnderIt)
{
    // No handler is set, so nothing takes the capture and the press and the lift are placed
    // separately.
    screen.Drag({61, 107}, {300, 300}, 4);
    EXPECT_EQ(Messages(pad, {WM_LBUTTONDOWN}).size(), 1u);
    EXPECT_EQ(Messages(top, {WM_LBUTTONUP}).size(), 1u);
    EXPECT_TRUE(Messages(pad, {WM_LBUTTONUP}).empty());
}

TEST_F(WindowInput, InputQueuedAtOnceFollowsACaptureTakenOnTheWay)
{
    // Where input goes is decided when the loop takes it, so a capture set by the press already
    // holds for moves that were queued with it.
    SetHandler([](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_LBUTTONDOWN)
            SetCapture(w);
        return false;
    });
    // All three are queued before any is handled. The later two lie outside the pad, so they would
    // go to the parent if their target were fixed on queueing.
    platform::QueueStylus(platform::StylusAction::Down, {61, 107});
    platform::QueueStylus(platform::StylusAction::Move, {400, 500});
    platform::QueueStylus(platform::StylusAction::Up, {400, 500});
    screen.RunUntilIdle();
    EXPECT_EQ(Messages(pad, {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
    // The handler never releases, so the pad still holds the capture here, even after the lift.
    EXPECT_TRUE(DestroyWindow(pad));
    EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window lets go of the capture";
}

TEST_F(WindowInput, DoubleClicksNeedTheClassStyleTimeAndPlace)
{
    HWND dbl = MakeChild(top, {300, 60, 400, 160}, 2, WS_CHILD | WS_VISIBLE, L"DblRecorder"); // client at (300, 86)
    struct Case {
        const char* why;
        HWND window;
        POINT first;
        POINT second;
        std::uint32_t pause;
        bool doubleClick;
    } cases[] = {
        {"quick second tap on a CS_DBLCLKS window", dbl, {320, 100}, {321, 101}, 200, true},
        {"at the time limit", dbl, {320, 100}, {320, 100}, 500, true},
        {"too slow", dbl, {320, 100}, {320, 100}, 501, false},
        {"too far", dbl, {320, 100}, {330, 100}, 100, false},
        {"class without CS_DBLCLKS", pad, {60, 100}, {60, 100}, 100, false},
    };
    for (const Case& c : cases) {
        // Longer than the double-click limit, so a row's first tap cannot pair with the last tap
        // of the row before, which may be at the same place.
        screen.AdvanceClock(2000);
        Log().clear();
        screen.Tap(c.first);
        screen.AdvanceClock(c.pause);
        screen.Tap(c.second);
        auto downs = Messages(c.window, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        // The double click replaces the second press rather than following it, so there are two
        // messages either way.
        std::vector<UINT> expected{
            WM_LBUTTONDOWN, c.doubleClick ? static_cast<UINT>(WM_LBUTTONDBLCLK) : static_cast<UINT>(WM_LBUTTONDOWN)};
        EXPECT_EQ(downs, expected) << c.why;
    }
    // A third quick tap starts a new pair instead of making another double click.
    screen.AdvanceClock(2000);
    Log().clear();
    // The clock stands still between these taps, so time alone would allow each to pair with the
    // one before.
    for (int i = 0; i < 3; ++i)
        screen.Tap({320, 100});
    EXPECT_EQ(Messages(dbl, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(WindowInput, DisabledWindowsTakeNoTaps)
{
    EnableWindow(pad, FALSE);
    screen.Tap({61, 107});
    EXPECT_TRUE(Messages(pad, {WM_LBUTTONDOWN}).empty());
    EXPECT_EQ(Messages(top, {WM_LBUTTONDOWN}).size(), 1u) << "a disabled child hands the tap to its parent";
    Log().clear();
    // With the pad enabled again, only its disabled parent can be what stops the next tap.
    EnableWindow(pad, TRUE);
    EnableWindow(top, FALSE); // as a modal box disables its owner
    screen.Tap({61, 107});
    EXPECT_TRUE(Only({WM_LBUTTONDOWN}).empty());
}

TEST_F(WindowInput, HitTestingFollowsTheZOrder)
{
    HWND back = MakeChild(top, {0, 300, 200, 400}, 3);
    HWND front = MakeChild(top, {100, 300, 300, 400}, 4);
    // New children go below their siblings: the one made first is in front.
    POINT overlap{150, 376}; // on the screen, inside both
    EXPECT_EQ(WindowFromPoint(overlap), back);
    // The flags make the zero position and size count for nothing; only the order changes.
    SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(overlap), front);
    SetWindowPos(front, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(overlap), back);
    // Hiding takes the window out of hit testing, so the one at the bottom is found.
    ShowWindow(back, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(overlap), front);

    // Client coordinates of the parent: adding its top of 26 gives (150, 376), the same spot as
    // the overlap above.
    POINT inTop{150, 350};
    EXPECT_EQ(ChildWindowFromPoint(top, inTop), back) << "ChildWindowFromPoint sees hidden children";
    EXPECT_EQ(ChildWindowFromPointEx(top, inTop, CWP_SKIPINVISIBLE), front);
    // No child lies here, so the parent itself is the answer; a point outside its client area, as
    // in the next check, gives null.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{470, 10}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{-1, 10}), nullptr);

    // Top-level windows: the topmost group stays in front whatever the order asks.
    HWND popup = MakeTopLevel({0, 0, 100, 100});
    EXPECT_EQ(WindowFromPoint(POINT{50, 10}), FindWindowW(L"HHTaskBar", nullptr));
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), popup);
    // Joining the topmost group puts the popup over the task bar, and leaving it again puts the
    // bar back in front.
    SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{50, 10}), popup);
    SetWindowPos(popup, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{50, 10}), FindWindowW(L"HHTaskBar", nullptr));
    SetWindowPos(popup, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), top);
}

TEST_F(WindowInput, KeysGoToTheFocusAndTranslateToCharacters)
{
    SetFocus(pad);
    EXPECT_EQ(GetFocus(), pad);
    auto focus = Only({WM_SETFOCUS, WM_KILLFOCUS});
    ASSERT_FALSE(focus.empty());
    // Only the last message is checked, as another window may have lost the focus first.
    EXPECT_EQ(focus.back().window, pad);
    EXPECT_EQ(focus.back().message, static_cast<UINT>(WM_SETFOCUS));
    Log().clear();

    screen.Key('A');
    screen.KeyDown(VK_SHIFT);
    screen.Key('B');
    screen.KeyUp(VK_SHIFT);
    screen.Key(VK_RETURN);
    screen.Key(0xDE, L'\u00e9'); // a key whose character the backend knows
    std::wstring typed;
    for (const Seen& s : Only({WM_CHAR})) {
        EXPECT_EQ(s.window, pad);
        typed += static_cast<wchar_t>(s.wParam);
    }
    EXPECT_EQ(typed, L"aB\r\u00e9");
    // A, Shift, B, Return and the key with its own character make five. Shift yields no character,
    // so only four were typed.
    EXPECT_EQ(Messages(pad, {WM_KEYDOWN}).size(), 5u);

    Log().clear();
    SetFocus(top);
    EXPECT_EQ(Messages(pad, {WM_KILLFOCUS}).size(), 1u);
    EXPECT_EQ(Messages(top, {WM_SETFOCUS}).size(), 1u);
    // The focused window is destroyed, and its child goes with it, so no window is left to hold
    // the focus.
    DestroyWindow(top);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowInput, ActivationFollowsShowingAndTapping)
{
    EXPECT_EQ(GetActiveWindow(), top);
    HWND other = MakeTopLevel({0, 400, 480, 640});
    EXPECT_EQ(GetActiveWindow(), other);
    // The log was cleared after the first window became active, so this one message is its loss of
    // activation.
    EXPECT_EQ(Messages(top, {WM_ACTIVATE}).size(), 1u);
    screen.Tap({10, 100});
    EXPECT_EQ(GetActiveWindow(), top);
    SetForegroundWindow(other);
    EXPECT_EQ(GetForegroundWindow(), other);
    // This point also lies within the other window's rectangle, but the button is in front and
    // takes the tap.
    screen.Tap({470, 630}); // the input-panel button
    EXPECT_EQ(GetActiveWindow(), other) << "the shell's windows never take activation";
}

} // namespace
