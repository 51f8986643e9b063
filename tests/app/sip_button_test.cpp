// The soft-input-panel button shown for the length of a command.
#include <gtest/gtest.h>

#include "app/SipButton.h"
#include "platform/win32.h"
#include "tests/support/headless_device.h"

namespace {

using test_support::HeadlessDeviceTest;

class SipButtonTest : public HeadlessDeviceTest {
protected:
    static bool Shown() { return IsWindowVisible(FindWindowW(L"MS_SIPBUTTON", nullptr)) != FALSE; }
};

TEST_F(SipButtonTest, GuardsShowTheButtonAndHideItOnEveryWayOutWithoutCountingNesting)
{
    ShowSipButton(SW_HIDE);
    ASSERT_FALSE(Shown());
    auto command = [](bool returnEarly) {
        SipButtonGuard guard;
        EXPECT_TRUE(Shown());
        if (returnEarly)
            return;
        {
            SipButtonGuard inner; // a guarded command run from a guarded command
        }
        EXPECT_FALSE(Shown()) << "the inner guard hides the button for the outer command too";
    };
    command(false);
    EXPECT_FALSE(Shown());
    command(true);
    EXPECT_FALSE(Shown());
}

} // namespace
