// The Pocket PC shell's calls on the headless screen: tap and hold, the soft-key bar, the OK button
// on the task bar and full-screen dialogs.
#include <gtest/gtest.h>

#include "platform/handles/handle_table.h"
#include "platform/win32.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

using namespace window_test;

namespace {

// Fixture with a top-level window and a child list whose handler turns a button-down into a
// gesture call. A test sets gestureFlags, queues script steps and then presses. The gesture runs
// inside the handling of that press, so its outcome is in gestureResult, and in notified if the
// parent was told, once Press returns.
class Shell : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        RegisterRecorders();
        top = MakeTopLevel({0, 26, 480, 640});
        list = MakeChild(top, {20, 20, 420, 420}, 9101); // client at (20, 46) on the screen
        // Returning true marks the message as handled with *result as its answer; false leaves it
        // unhandled. The lambda captures this, so it must not outlive the fixture.
        SetHandler([this](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* result) {
            // Painting all of the invalid area white gives the pixel checks a known background: a
            // dot stands out against it, and a wiped ring must come back to it.
            if (m == WM_PAINT) {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(w, &paint);
                FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                EndPaint(w, &paint);
                return true;
            }
            if (w == list && m == WM_LBUTTONDOWN) {
                SHRGINFO info{};
                info.cbSize = sizeof(info);
                info.hwndClient = list;
                // The button message carries client coordinates and they go on unchanged: a press
                // at (200, 250) on the screen arrives here as (180, 204).
                info.ptDown = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
                info.dwFlags = gestureFlags;
                // This call waits until the hold completes or ends early, so whatever should
                // happen meanwhile has to be scripted before the press.
                gestureResult = SHRecognizeGesture(&info);
                gestureAnswered = true;
                *result = 0;
                return true;
            }
            if (w == top && m == WM_NOTIFY) {
                auto* notify = reinterpret_cast<NMRGINFO*>(lp);
                // The structure belongs to the sender and is good only while the message is
                // handled, so a copy is kept.
                notified.push_back(*notify);
                EXPECT_EQ(wp, notify->hdr.idFrom);
                *result = 77;
                return true;
            }
            return false;
        });
        // The windows' first paints and other start-up messages are worked off before the log is
        // cleared, so a test finds only what it caused itself.
        screen.RunUntilIdle();
        Log().clear();
    }
    void TearDown() override
    {
        // Dropped first, so that no message during the base class's teardown reaches a lambda that
        // uses this fixture.
        SetHandler(nullptr);
        HeadlessDeviceTest::TearDown();
    }

    HWND top = nullptr;
    HWND list = nullptr;
    DWORD gestureFlags = SHRG_RETURNCMD;
    // None of the results the tests expect (0, GN_CONTEXTMENU, 77) equals this start value, so a
    // gesture call that never ran shows up as a failure.
    DWORD gestureResult = 12345;
    bool gestureAnswered = false;
    std::vector<NMRGINFO> notified;
};

TEST_F(Shell, AHeldStylusGrowsARingOfDotsAndGivesTheContextMenuGesture)
{
    POINT at{200, 250};
    int radius = GetSystemMetrics(SM_CXICON) / 2;
    COLORREF topDot = 0, sideDot = 0;
    // Queued before the press because Press does not return until the gesture is decided. The
    // pixels are read 300 into the hold, when the ring is started but not closed.
    screen.Script().AdvanceClock(300).Call([&] {
        topDot = screen.Pixel(at.x, at.y - radius);  // the first dot, at the top
        sideDot = screen.Pixel(at.x - radius, at.y); // the last quarter has not come yet
    });
    // 300 + 200 makes 500 in all, enough for the hold to be recognised.
    screen.Script().AdvanceClock(200);
    screen.Press(at);
    EXPECT_TRUE(screen.ScriptDone());
    EXPECT_EQ(gestureResult, static_cast<DWORD>(GN_CONTEXTMENU));
    EXPECT_EQ(topDot, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(sideDot, RGB(255, 255, 255));
    EXPECT_EQ(screen.Pixel(at.x, at.y - radius), RGB(255, 255, 255)) << "the ring is wiped afterwards";
    EXPECT_TRUE(notified.empty()) << "with SHRG_RETURNCMD nobody is notified";
    screen.Release(at);
}

TEST_F(Shell, WithNotifyParentTheParentGetsTheGestureWithTheScreenPoint)
{
    gestureFlags = SHRG_NOTIFYPARENT;
    screen.Script().AdvanceClock(1000);
    // On the list this is client point (100, 100). Getting (120, 146) back in ptAction therefore
    // shows that the point was converted to the screen, not passed on as given.
    screen.Press({120, 146});
    screen.Release({120, 146});
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0].hdr.code, static_cast<UINT>(GN_CONTEXTMENU));
    EXPECT_EQ(notified[0].hdr.hwndFrom, list);
    EXPECT_EQ(notified[0].hdr.idFrom, 9101u);
    EXPECT_EQ(notified[0].ptAction.x, 120);
    EXPECT_EQ(notified[0].ptAction.y, 146);
    // The 77 the parent's handler answers to WM_NOTIFY comes back as the return value of
    // SHRecognizeGesture.
    EXPECT_EQ(gestureResult, 77u) << "the notification's answer";
}

TEST_F(Shell, ALiftOrAMoveBeforeTheHoldTimeEndsWithoutAGestureAndReachesTheWindow)
{
    // Each case's steps run while the hold waits; the stylus then comes up if it is still down.
    struct Case {
        const char* why;
        std::function<void(platform::HeadlessScript)> steps;
        DWORD expected;
        UINT leftFor; // the message the window then gets, or 0
    } cases[] = {
        {"an early lift",
         [](platform::HeadlessScript s) {
             s.AdvanceClock(200).Release({200, 250});
         },
         0, WM_LBUTTONUP},
        {"a move beyond the tolerance",
         [](platform::HeadlessScript s) {
             s.AdvanceClock(100).MoveTo({240, 250});
         },
         0, WM_MOUSEMOVE},
        {"a tremble within the tolerance",
         [](platform::HeadlessScript s) {
             // 100 + 400 reaches the same 500 that completes the hold in the first test, with a
             // move of two pixels across and one down on the way.
             s.AdvanceClock(100).MoveTo({202, 251}).AdvanceClock(400);
         },
         GN_CONTEXTMENU, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, or a gesture that never ran would pass on the answer of the case
        // before.
        gestureResult = 12345;
        c.steps(screen.Script());
        // Clears away the previous case's closing release, which would otherwise be counted among
        // this case's messages.
        Log().clear();
        screen.Press({200, 250});
        EXPECT_TRUE(screen.ScriptDone()) << c.why;
        EXPECT_FALSE(screen.BlockedWithoutInput()) << c.why;
        EXPECT_EQ(gestureResult, c.expected) << c.why;
        if (c.leftFor) {
            // The message that ends the hold must still reach the window, exactly once: the
            // gesture may look at it but not swallow it.
            EXPECT_EQ(Messages(list, {c.leftFor}).size(), 1u) << c.why;
        } else {
            EXPECT_TRUE(Messages(list, {WM_MOUSEMOVE}).empty()) << c.why << ": small moves are part of the hold";
        }
        // The early lift has already released the stylus in its script, so only the other cases
        // need a release here. A negative key state means the button is down.
        if (GetKeyState(VK_LBUTTON) < 0)
            screen.Release({200, 250});
    }
}

TEST_F(Shell, TheSoftKeyBarSendsTheCommandOfTheTappedKeyToItsOwner)
{
    // Taken before the menu is made, so the comparison at the end does not depend on how many
    // menus exist already.
    int menusBefore = platform::CountHandles(platform::HandleKind::Menu);
    HMENU menu = CreateMenu();
    InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, IDOK, L"Ok");
    InsertMenuW(menu, 1, MF_BYPOSITION | MF_STRING, IDCANCEL, L"Close");
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = top;
    info.dwFlags = SHCMBF_HMENU;
    // With SHCMBF_HMENU this field holds the menu's handle instead of a resource number.
    info.nToolBarId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(menu));
    ASSERT_TRUE(SHCreateMenuBar(&info));
    ASSERT_NE(info.hwndMB, nullptr);
    screen.RunUntilIdle();
    RECT bar;
    GetWindowRect(info.hwndMB, &bar);
    int height = GetSystemMetrics(SM_CYMENU);
    EXPECT_EQ(bar.top, 640 - height);
    EXPECT_EQ(bar.bottom, 640);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.right, 480);
    EXPECT_EQ(GetActiveWindow(), top);

    // Keys share the width left of the input-panel button: "Ok" on the left, "Close" next to it.
    int keys = 480 - height * 3 / 2;
    // Each of the two keys takes half of the shared width, so three quarters and one quarter of it
    // are their middles. Were the row 26 high, keys would be 480 - 39 = 441 and the taps would
    // fall at x = 330 and x = 110.
    screen.Tap({keys * 3 / 4, 640 - height / 2});
    screen.Tap({keys / 4, 640 - height / 2});
    screen.Drag({keys / 4, 640 - height / 2}, {keys * 3 / 4, 640 - height / 2}); // off its key: nothing
    // Three strokes but two commands, in the order of the taps: "Close" first, then "Ok".
    auto commands = Only({WM_COMMAND});
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].window, top);
    EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(IDCANCEL));
    EXPECT_EQ(commands[1].wParam, static_cast<WPARAM>(IDOK));
    EXPECT_EQ(GetActiveWindow(), top) << "the bar never takes activation";

    // The test never destroys the menu itself: the bar took it over, and destroying the owner has
    // to free both.
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(info.hwndMB)) << "the bar goes with its owner";
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::Menu), menusBefore) << "and its menu with it";
}

TEST_F(Shell, APopupKeyOpensItsMenuAboveTheBar)
{
    HMENU send = CreatePopupMenu();
    AppendMenuW(send, MF_STRING, 912, L"E-mail");
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(send), L"Send");
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = top;
    info.dwFlags = SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON;
    info.nToolBarId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(menu));
    ASSERT_TRUE(SHCreateMenuBar(&info));
    RECT popup{};
    // The tap below opens the menu, which stays up until something is chosen, so the choice is
    // scripted beforehand. The popup is found by the system's menu class, and a point five pixels
    // inside its corner lies on its only item.
    screen.Script().Call([&] {
        GetWindowRect(FindWindowW(L"#32768", nullptr), &popup);
        platform::QueueStylus(platform::StylusAction::Down, {popup.left + 5, popup.top + 5});
        platform::QueueStylus(platform::StylusAction::Up, {popup.left + 5, popup.top + 5});
    });
    int height = GetSystemMetrics(SM_CYMENU);
    screen.Tap({100, 640 - height / 2});
    EXPECT_EQ(popup.bottom, 640 - height) << "the popup stands on the bar";
    auto commands = Only({WM_COMMAND});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 912u);
    SHMENUBARINFO empty{};
    // Where handles take eight bytes, sizeof gives more than 36, so both sizes have to be
    // accepted.
    empty.cbSize = 36; // the device's size is taken too
    empty.hwndParent = top;
    empty.dwFlags = SHCMBF_EMPTYBAR;
    EXPECT_TRUE(SHCreateMenuBar(&empty));
    // Copied from the request that has just succeeded, so only the flag and the false handle can
    // be the cause of the refusal.
    SHMENUBARINFO bad = empty;
    bad.dwFlags = SHCMBF_HMENU;
    bad.nToolBarId = 12345;
    EXPECT_FALSE(SHCreateMenuBar(&bad)) << "not a menu";
}

TEST_F(Shell, SoftKeysAndTheOkButtonClickAfterADragOutAndBackButNotAfterTheCaptureIsLost)
{
    HMENU menu = CreateMenu();
    InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, IDYES, L"Yes");
    InsertMenuW(menu, 1, MF_BYPOSITION | MF_STRING, IDNO, L"No");
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = top;
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(menu));
    ASSERT_TRUE(SHCreateMenuBar(&info));
    SHINITDLGINFO init{SHIDIM_FLAGS, top, SHIDIF_DONEBUTTON};
    ASSERT_TRUE(SHInitDialog(&init));
    screen.RunUntilIdle();
    int height = GetSystemMetrics(SM_CYMENU);
    POINT yes{(480 - height * 3 / 2) / 4, 640 - height / 2};
    POINT ok{470, 13}; // the right end of the task bar

    struct Case {
        const char* why;
        POINT at;
        WPARAM command;
    } cases[] = {{"the soft key", yes, IDYES}, {"the OK button", ok, IDOK}};
    for (const Case& c : cases) {
        Log().clear();
        // Where the stylus is let go decides, not whether it left the key in between.
        screen.Press(c.at);
        screen.MoveTo({240, 300});
        screen.MoveTo(c.at);
        screen.Release(c.at);
        auto commands = Only({WM_COMMAND});
        ASSERT_EQ(commands.size(), 1u) << c.why << ": out and back still taps";
        EXPECT_EQ(commands[0].wParam, c.command) << c.why;

        Log().clear();
        screen.Press(c.at);
        EXPECT_NE(GetCapture(), nullptr) << c.why;
        // After these two calls nobody holds the capture, so the release lands on the same spot as
        // the press. It must still do nothing, which means the key has to forget its press when
        // the capture goes.
        SetCapture(list); // something else takes the stylus
        ReleaseCapture();
        screen.Release(c.at);
        EXPECT_TRUE(Only({WM_COMMAND}).empty()) << c.why << ": a press that lost the capture taps nothing";

        screen.Press(c.at);
        screen.MoveTo({240, 300});
        screen.Release({240, 300});
        EXPECT_TRUE(Only({WM_COMMAND}).empty()) << c.why << ": let go elsewhere";
    }
}

TEST_F(Shell, AFullScreenDialogBelowTheTaskBarWithItsOkButton)
{
    // Placed away from every edge, so the position checked below can only come from SHInitDialog.
    HWND dialog = MakeTopLevel({40, 100, 300, 300});
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
    ASSERT_TRUE(SHInitDialog(&init));
    screen.RunUntilIdle();
    RECT rect;
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 26);
    EXPECT_EQ(rect.right, 480);
    EXPECT_EQ(rect.bottom, 640 - GetSystemMetrics(SM_CYMENU)) << "full screen leaves the soft-key bar's row";

    Log().clear();
    screen.Tap({470, 13}); // the right end of the task bar
    ASSERT_EQ(Messages(dialog, {WM_COMMAND}).size(), 1u);
    EXPECT_EQ(Only({WM_COMMAND})[0].wParam, static_cast<WPARAM>(IDOK));
    ASSERT_TRUE(SHDoneButton(dialog, SHDB_HIDE));
    screen.Tap({470, 13});
    // The log is not cleared after the first tap, so a count still at one means the second tap
    // added nothing.
    EXPECT_EQ(Messages(dialog, {WM_COMMAND}).size(), 1u) << "a hidden button sends nothing";

    SHINITDLGINFO sized{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLG};
    ASSERT_TRUE(SHInitDialog(&sized));
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.bottom, 640 - GetSystemMetrics(SM_CYMENU)) << "room for the soft-key bar";
    SHINITDLGINFO noBar{SHIDIM_FLAGS, dialog, SHIDIF_FULLSCREENNOMENUBAR};
    ASSERT_TRUE(SHInitDialog(&noBar));
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.bottom, 640) << "no room for a bar";
    DestroyWindow(dialog);
    // FindWindowW finds hidden windows too, so a null result means the button is destroyed and not
    // merely hidden by the earlier SHDB_HIDE.
    EXPECT_EQ(FindWindowW(L"SHDoneButton", nullptr), nullptr) << "the button goes with its dialog";
}

} // namespace
