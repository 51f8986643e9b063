// The application's loop: CWinThread::Run runs the layer's loop, OnIdle runs in its idle step and a
// loop nested in a handler leaves OnIdle and the temporaries alone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc.h"
#include "platform/window/modal_loop.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

namespace {

class IdleApp : public CWinApp {
public:
    std::vector<LONG> idleCounts;
    bool quitOnIdle = true;
    BOOL OnIdle(LONG count) override
    {
        idleCounts.push_back(count);
        if (count == 0)
            return TRUE; // asks for a second round, as the framework's first one does
        if (quitOnIdle)
            PostQuitMessage(3);
        return FALSE;
    }
};

using AppLoop = window_test::RecorderWindowTest;

TEST_F(AppLoop, RunCallsOnIdleWhenTheQueueEmptiesAndEndsWithTheQuitCode)
{
    IdleApp app;
    EXPECT_EQ(app.Run(), 3);
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1}));
    EXPECT_EQ(platform::ModalLoopDepth(), 0);
}

TEST_F(AppLoop, ALoopNestedInAHandlerRunsNoOnIdleAndKeepsTheHandlersTemporaries)
{
    IdleApp app;
    app.quitOnIdle = false;
    HWND other = window_test::MakeTopLevel({10, 40, 60, 90});
    std::vector<LONG> countsInNestedLoop;
    bool temporaryKept = false;
    window_test::SetHandler([&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (w != window || m != WM_APP)
            return false;
        CWnd* temporary = CWnd::FromHandle(other);
        std::size_t before = app.idleCounts.size();
        bool done = false;
        screen.Script().Call([] {}).Call([&] { done = true; });
        platform::ModalLoopOptions loop;
        loop.done = [&] { return done; };
        platform::RunModalLoop(loop);
        countsInNestedLoop.assign(app.idleCounts.begin() + static_cast<long>(before), app.idleCounts.end());
        temporaryKept = temporary->m_hWnd == other;
        PostQuitMessage(5);
        return true;
    });
    PostMessageW(window, WM_APP, 0, 0);
    EXPECT_EQ(app.Run(), 5);
    EXPECT_TRUE(countsInNestedLoop.empty());
    EXPECT_TRUE(temporaryKept);
    EXPECT_TRUE(screen.ScriptDone());
}

} // namespace
