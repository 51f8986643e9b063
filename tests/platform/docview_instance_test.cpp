// One program per device root: a second start brings the first one's window forward and ends
// before its InitInstance; a lock left by a crashed start blocks nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/mfc.h"
#include "platform/shell/command_line.h"
#include "platform/shell/single_instance.h"
#include "tests/support/headless_device.h"

namespace {

using platform::SingleInstance;

class InstanceTest : public test_support::HeadlessDeviceTest {
protected:
    // A minimised top-level window standing for the first instance's main window.
    HWND MakeMainWindow()
    {
        HWND window = ::CreateWindowExW(0, L"STATIC", L"first", WS_POPUP | WS_VISIBLE, 0, 26, 480, 614, nullptr,
                                        nullptr, nullptr, nullptr);
        ::ShowWindow(window, SW_MINIMIZE);
        return window;
    }
};

TEST_F(InstanceTest, SecondClaimAsksTheFirstToBringItsWindowForward)
{
    HWND main = MakeMainWindow();
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    ::SetForegroundWindow(other);
    ASSERT_TRUE(::IsIconic(main));

    SingleInstance first;
    ASSERT_EQ(first.ClaimDeviceRoot([main] { return main; }), SingleInstance::Claim::First);
    {
        SingleInstance second;
        EXPECT_EQ(second.ClaimDeviceRoot([] { return HWND(nullptr); }), SingleInstance::Claim::Second);
    }
    // The request was posted to the first instance's thread; its loop carries it out.
    screen.RunUntilIdle();
    EXPECT_EQ(first.ActivationsHandled(), 1);
    EXPECT_FALSE(::IsIconic(main));
    EXPECT_TRUE(::IsWindowVisible(main));
    EXPECT_EQ(::GetForegroundWindow(), main);
    ::DestroyWindow(other);
    ::DestroyWindow(main);
}

TEST_F(InstanceTest, ReleasedOrCrashedHolderLeavesTheDeviceRootFree)
{
    {
        SingleInstance first;
        ASSERT_EQ(first.ClaimDeviceRoot({}), SingleInstance::Claim::First);
    }
    // The lock file stays behind after an ordinary end and blocks nothing.
    SingleInstance again;
    EXPECT_EQ(again.ClaimDeviceRoot({}), SingleInstance::Claim::First);
}

TEST_F(InstanceTest, LockOfAProcessThatDiedWithoutCleaningUpBlocksNothing)
{
    std::string lockPath = device->Root() + "/.scrivelark.lock";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A start that takes the lock and dies without releasing anything.
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        ::flock(fd, LOCK_EX);
        ::_exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(::access(lockPath.c_str(), F_OK), 0);
    SingleInstance next;
    EXPECT_EQ(next.ClaimDeviceRoot({}), SingleInstance::Claim::First);
}

TEST_F(InstanceTest, LockHeldByAnotherProcessMakesTheSecondStartEndQuietly)
{
    // The other process holds the lock but listens to nobody: the second start still ends.
    std::string lockPath = device->Root() + "/.scrivelark.lock";
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        ::flock(fd, LOCK_EX);
        char c = 1;
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    SingleInstance second;
    EXPECT_EQ(second.ClaimDeviceRoot({}), SingleInstance::Claim::Second);
    (void)!::write(release[1], &c, 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}

// Without its lock the program still starts, but a second start would run beside it: the first
// start says so.
TEST_F(InstanceTest, ALockThatCannotBeMadeIsReportedOnStandardError)
{
    const std::string lockPath = device->Root() + "/.scrivelark.lock";
    const std::string elsewhere = device->Root() + "/nowhere";
    struct Row {
        const char* what;
        std::function<void()> plant;
    } rows[] = {
        {"a folder in its place", [&] { ::mkdir(lockPath.c_str(), 0700); }},
        {"a link to nothing in its place", [&] { (void)!::symlink(elsewhere.c_str(), lockPath.c_str()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.plant();
        testing::internal::CaptureStderr();
        {
            SingleInstance only;
            EXPECT_EQ(only.ClaimDeviceRoot({}), SingleInstance::Claim::Unavailable);
        }
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("cannot lock " + lockPath), std::string::npos) << said;
        ::rmdir(lockPath.c_str());
        ::unlink(lockPath.c_str());
    }
}

class CountingApp : public CWinApp {
public:
    int inits = 0;
    int exits = 0;
    BOOL InitInstance() override
    {
        ++inits;
        return FALSE;
    }
    int ExitInstance() override
    {
        ++exits;
        return 7;
    }
};

TEST_F(InstanceTest, FrameworkMainOfASecondStartEndsBeforeInitInstance)
{
    SingleInstance first;
    ASSERT_EQ(first.ClaimDeviceRoot({}), SingleInstance::Claim::First);
    CountingApp app;
    EXPECT_EQ(AfxWinMain(), 0);
    EXPECT_EQ(app.inits, 0);
    EXPECT_EQ(app.exits, 0);
    screen.RunUntilIdle();
    EXPECT_EQ(first.ActivationsHandled(), 1);
}

TEST_F(InstanceTest, FrameworkMainOfTheOnlyStartRunsAndReleasesTheDeviceRoot)
{
    {
        CountingApp app;
        EXPECT_EQ(AfxWinMain(), 7);
        EXPECT_EQ(app.inits, 1);
        EXPECT_EQ(app.exits, 1);
    }
    SingleInstance later;
    EXPECT_EQ(later.ClaimDeviceRoot({}), SingleInstance::Claim::First);
}

} // namespace
