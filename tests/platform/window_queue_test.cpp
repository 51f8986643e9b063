// The message queue: order of posted, paint, timer and quit messages, invalidation merging, timers
// running from the advanced clock.
#include <gtest/gtest.h>

#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

using namespace window_test;

namespace {

// Works like RecorderWindowTest, but also empties the log once the window has settled, so each
// test counts only the messages it causes itself.
class WindowQueue : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        RegisterRecorders();
        window = MakeTopLevel({0, 26, 480, 640});
        // Delivers the messages of the window's creation and its first paint, so that the log can
        // be cleared of them and no paint is left pending.
        screen.RunUntilIdle();
        Log().clear();
    }
    void TearDown() override
    {
        // The handler is held in a static and may refer to locals of the finished test, so it goes
        // before the base class tears down.
        SetHandler(nullptr);
        HeadlessDeviceTest::TearDown();
    }
    HWND window = nullptr;
};

TEST_F(WindowQueue, SendCallsAtOncePostWaitsForTheLoopInOrder)
{
    // Answers WM_USER with twice its wParam, so 21 gives 42 and proves that the result comes back
    // through SendMessageW. Returning false leaves the other messages to DefWindowProcW.
    SetHandler([](HWND, UINT m, WPARAM wp, LPARAM, LRESULT* result) {
        if (m != WM_USER)
            return false;
        *result = static_cast<LRESULT>(wp * 2);
        return true;
    });
    EXPECT_EQ(SendMessageW(window, WM_USER, 21, 0), 42);
    EXPECT_EQ(Only({WM_USER}).size(), 1u);
    EXPECT_TRUE(PostMessageW(window, WM_USER + 1, 1, 0));
    EXPECT_TRUE(PostMessageW(window, WM_USER + 1, 2, 0));
    EXPECT_EQ(Only({WM_USER + 1}).size(), 0u) << "posting does not call the window";
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0));
    screen.RunUntilIdle();
    auto posted = Only({WM_USER + 1});
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].wParam, 1u);
    EXPECT_EQ(posted[1].wParam, 2u);
}

TEST_F(WindowQueue, SeveralInvalidationsGiveOnePaintAfterEverythingElse)
{
    InvalidateRect(window, nullptr, FALSE);
    // UpdateWindow calls the window with WM_PAINT directly, before any loop runs, so the paint is
    // in the log at once.
    EXPECT_TRUE(UpdateWindow(window)); // paint now, nothing pending any more
    EXPECT_EQ(Only({WM_PAINT}).size(), 1u);
    Log().clear();

    RECT a{10, 10, 50, 50};
    RECT inside{20, 20, 30, 30}; // covered by a pending area: skipped
    RECT b{100, 100, 120, 130};
    RECT outside{-40, -40, -10, -10}; // nothing of it lies in the client area
    InvalidateRect(window, &a, FALSE);
    // The posts are mixed in between the invalidations on purpose: a paint queued at the place of
    // its first invalidation would come before them.
    PostMessageW(window, WM_USER, 0, 0);
    InvalidateRect(window, &inside, FALSE);
    InvalidateRect(window, &b, TRUE);
    InvalidateRect(window, &outside, FALSE);
    PostMessageW(window, WM_USER + 1, 0, 0);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    // The box around the two areas that count, (10,10) to (50,50) and (100,100) to (120,130); the
    // one inside and the one outside add nothing.
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 10);
    EXPECT_EQ(update.right, 120);
    EXPECT_EQ(update.bottom, 130);

    screen.RunUntilIdle();
    std::vector<UINT> order;
    for (const Seen& s : Only({WM_USER, WM_USER + 1, WM_PAINT}))
        order.push_back(s.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_PAINT}));
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE)) << "DefWindowProc's paint validated everything";
}

TEST_F(WindowQueue, ValidatingBeforeTheLoopCancelsThePaint)
{
    RECT r{0, 0, 10, 10};
    InvalidateRect(window, &r, FALSE);
    // A null rectangle validates the whole client area, so nothing is left that would call for a
    // paint.
    ValidateRect(window, nullptr);
    screen.RunUntilIdle();
    EXPECT_TRUE(Only({WM_PAINT}).empty());
}

TEST_F(WindowQueue, HiddenWindowsGetNoPaint)
{
    ShowWindow(window, SW_HIDE);
    screen.RunUntilIdle();
    Log().clear();
    InvalidateRect(window, nullptr, TRUE);
    screen.RunUntilIdle();
    EXPECT_TRUE(Only({WM_PAINT}).empty());
    ShowWindow(window, SW_SHOW);
    screen.RunUntilIdle();
    // Exactly one, although the window was both invalidated while hidden and shown again.
    EXPECT_EQ(Only({WM_PAINT}).size(), 1u);
}

TEST_F(WindowQueue, TimersFireFromTheAdvancedClock)
{
    DWORD start = GetTickCount();
    EXPECT_EQ(SetTimer(window, 5, 1000, nullptr), 5u);
    // AdvanceClock delivers the ticks that fall due, so the timer tests can read the log without
    // running the queue themselves.
    screen.AdvanceClock(999);
    EXPECT_TRUE(Only({WM_TIMER}).empty());
    screen.AdvanceClock(1);
    ASSERT_EQ(Only({WM_TIMER}).size(), 1u);
    EXPECT_EQ(Only({WM_TIMER})[0].wParam, 5u);
    // Unsigned subtraction gives the right span even if the tick count wraps round in between.
    EXPECT_EQ(GetTickCount() - start, 1000u);
    screen.AdvanceClock(3500);
    // The clock now stands at 4500 ms after the start. The ticks at 2000, 3000 and 4000 are
    // delivered one by one and join the first to make four.
    EXPECT_EQ(Only({WM_TIMER}).size(), 4u) << "one tick for each second that passed";
    EXPECT_TRUE(KillTimer(window, 5));
    EXPECT_FALSE(KillTimer(window, 5));
    screen.AdvanceClock(5000);
    EXPECT_EQ(Only({WM_TIMER}).size(), 4u);
}

TEST_F(WindowQueue, TimerIdsBelongToTheirWindowAndResettingRestartsThePeriod)
{
    HWND other = MakeTopLevel({0, 26, 100, 100});
    SetTimer(window, 1, 100, nullptr);
    SetTimer(other, 1, 300, nullptr);
    screen.AdvanceClock(50);
    // Set again at 50 ms, the timer is due at 150 instead of 100: nothing may come at 149, and one
    // tick comes at 150.
    SetTimer(window, 1, 100, nullptr); // same id again: starts over from now
    screen.AdvanceClock(99);
    EXPECT_TRUE(Only({WM_TIMER}).empty());
    screen.AdvanceClock(1);
    EXPECT_EQ(Messages(window, {WM_TIMER}).size(), 1u);
    // This brings the clock to 300 ms, when the other window's timer with the same id is due for
    // the first time.
    screen.AdvanceClock(150);
    EXPECT_EQ(Messages(other, {WM_TIMER}).size(), 1u);
    DestroyWindow(other);
    screen.AdvanceClock(1000);
    EXPECT_EQ(Messages(other, {WM_TIMER}).size(), 1u) << "a destroyed window's timers die with it";
}

TEST_F(WindowQueue, ATimerWaitsWhileAnythingElseIsQueued)
{
    SetTimer(window, 9, 100, nullptr);
    screen.AdvanceClock(100);
    Log().clear();
    // Due again in 100 ms; when the moment comes, posted messages and a paint are waiting.
    screen.AdvanceClock(50);
    // Posted only after the clock has moved, because advancing it runs the queue and would use
    // these up too early.
    PostMessageW(window, WM_USER, 0, 0);
    InvalidateRect(window, nullptr, FALSE);
    MSG msg;
    // Nothing has run yet: the queue holds the post, then the paint; the timer is not due.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    screen.AdvanceClock(50);
    std::vector<UINT> order;
    for (const Seen& s : Only({WM_USER, WM_PAINT, WM_TIMER}))
        order.push_back(s.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(WindowQueue, TimerProceduresAndThreadTimers)
{
    // TIMERPROC is a plain function pointer, so the procedure can only report through statics.
    // They are reset below in case the test runs more than once in a process.
    static int calls = 0;
    static UINT_PTR seenId = 0;
    calls = 0;
    TIMERPROC proc = [](HWND, UINT, UINT_PTR id, DWORD) {
        ++calls;
        seenId = id;
    };
    // Without a window the id passed in doesn't count; the returned one is what KillTimer needs
    // later.
    UINT_PTR id = SetTimer(nullptr, 0, 200, proc);
    EXPECT_NE(id, 0u);
    SetTimer(window, 3, 200, proc);
    screen.AdvanceClock(200);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Only({WM_TIMER}).empty()) << "a timer with a procedure does not reach the window";
    EXPECT_TRUE(KillTimer(nullptr, id));
    screen.AdvanceClock(200);
    // Both timers fired at 200 ms. With the thread timer killed, only the window's fires at 400,
    // giving three calls with 3 as the last id seen.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(seenId, 3u);
}

TEST_F(WindowQueue, PeekFiltersAndQuitComesAfterPostedMessages)
{
    PostMessageW(window, WM_USER + 5, 0, 0);
    PostMessageW(window, WM_COMMAND, 32806, 0);
    PostQuitMessage(3);
    MSG msg;
    // The filter takes WM_COMMAND out from behind the message posted earlier, which stays in the
    // queue for the calls that follow.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(msg.wParam, 32806u);
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5)) << "NOREMOVE leaves it in place";
    EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));
    // GetMessageW returns FALSE for WM_QUIT, which is what ends a message loop; the exit code 3
    // arrives in wParam.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "WM_QUIT comes once";
}

TEST_F(WindowQueue, ADestroyedWindowsPostedMessagesAreDropped)
{
    HWND other = MakeTopLevel({0, 26, 100, 100});
    PostMessageW(other, WM_USER, 0, 0);
    DestroyWindow(other);
    Log().clear();
    screen.RunUntilIdle();
    EXPECT_TRUE(Only({WM_USER}).empty());
}

TEST_F(WindowQueue, AModalLoopWaitingForInputIsFedByTheTest)
{
    // A nested GetMessage loop (as a modal box runs) gets the input the wait handler gives.
    int waits = 0;
    screen.SetWaitHandler([&](int) {
        ++waits;
        PostMessageW(window, WM_USER + 7, 0, 0);
        // True tells the waiting GetMessageW that there is input to look at. The message posted
        // here ends the loop, so the handler is called just once.
        return true;
    });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        DispatchMessageW(&msg);
        if (msg.message == WM_USER + 7)
            break;
    }
    EXPECT_EQ(waits, 1);
    // Without a handler nothing can end the next wait.
    screen.SetWaitHandler(nullptr);
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0)) << "nobody will ever type: the loop ends";
    EXPECT_TRUE(screen.BlockedWithoutInput());
    screen.ForgetBlockedWait(); // made on purpose here; the fixture checks for it by accident
}

} // namespace
