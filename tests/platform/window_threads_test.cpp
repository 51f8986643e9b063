// Posting from other threads, as the OBEX discovery thread does, while the UI thread handles input.
// These tests also run under ThreadSanitizer (scripts/test.sh): keep every threaded test of the
// layer in a suite whose name starts with "Threads".
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/handles/handle_table.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

namespace {

using ThreadsPosting = window_test::RecorderWindowTest;

TEST_F(ThreadsPosting, MessagesPostedFromAnotherThreadArriveInOrderWhileInputIsHandled)
{
    constexpr int kPosts = 2000;
    std::vector<WPARAM> received;
    std::vector<POINT> points;
    window_test::SetHandler([&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (w == window && m == WM_APP) {
            received.push_back(wp);
            DWORD pos = GetMessagePos();
            points.push_back({static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))});
        }
        return false;
    });
    DWORD startPos = GetMessagePos();
    POINT start{static_cast<short>(LOWORD(startPos)), static_cast<short>(HIWORD(startPos))};
    std::atomic<bool> started{false};
    std::thread poster([&] {
        started = true;
        for (int i = 0; i < kPosts; ++i)
            EXPECT_TRUE(PostMessageW(window, WM_APP, static_cast<WPARAM>(i), 0));
    });
    while (!started) {}
    // Stylus input moves the last input point under the queue's lock while the poster reads it.
    screen.Press({100, 100});
    for (int i = 0; i < 200; ++i)
        screen.MoveTo({100 + i % 50, 100 + i % 70});
    screen.Release({120, 120});
    poster.join();
    screen.RunUntilIdle();

    ASSERT_EQ(received.size(), static_cast<size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i)
        ASSERT_EQ(received[i], static_cast<WPARAM>(i));
    // Each message carries the input point as it stood when it was posted: the start or a stylus point.
    for (const POINT& p : points) {
        EXPECT_TRUE(p.x == start.x || (p.x >= 100 && p.x < 150)) << p.x;
        EXPECT_TRUE(p.y == start.y || (p.y >= 100 && p.y < 170)) << p.y;
    }
}

TEST_F(ThreadsPosting, AnotherThreadIsToldWhenTheWindowIsGone)
{
    HWND gone = window_test::MakeTopLevel({10, 40, 50, 80});
    ASSERT_TRUE(DestroyWindow(gone));
    BOOL toGone = TRUE, toLive = FALSE;
    std::thread poster([&] {
        toGone = PostMessageW(gone, WM_APP, 1, 0);
        toLive = PostMessageW(window, WM_APP, 2, 0);
    });
    poster.join();
    EXPECT_FALSE(toGone);
    EXPECT_TRUE(toLive);
    screen.RunUntilIdle();
}

TEST(ThreadsHandleTable, HandlesMadeAndClosedOnManyThreadsStayDistinct)
{
    struct Thing : platform::HandleObject {};
    constexpr int kThreads = 4, kRounds = 2000;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    int before = platform::CountHandles(platform::HandleKind::Other);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                auto made = std::make_shared<Thing>();
                std::uintptr_t handle = platform::AddHandle(platform::HandleKind::Other, made);
                if (platform::FindHandle(handle, platform::HandleKind::Other) != made)
                    ++failures;
                if (platform::RemoveHandle(handle, platform::HandleKind::Other) != made)
                    ++failures;
                if (platform::RemoveHandle(handle, platform::HandleKind::Other))
                    ++failures; // closed twice
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::Other), before);
}

} // namespace
