/*
 * Builds a temporary device for one test: a scratch folder set as the process-wide root, an
 * emptied message-box script and record, then a headless screen. The destructor drops the screen
 * first and deletes the folder last.
 */
#include "tests/support/headless_device.h"

#include <cstdlib>
#include <filesystem>

#include "platform/device.h"
#include "platform/message_box/message_box_script.h"

namespace test_support {

HeadlessDevice::HeadlessDevice(int width, int height)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "scrivelark-device-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data()))
        m_root = made;
    platform::SetDeviceRoot(m_root);
    platform::ClearMessageBoxScript();
    platform::ClearRecordedMessageBoxes();
    m_screen = std::make_unique<platform::HeadlessScreen>(width, height);
}

HeadlessDevice::~HeadlessDevice()
{
    m_screen.reset();
    platform::ClearMessageBoxScript();
    platform::ClearRecordedMessageBoxes();
    // The root is empty when mkdtemp failed, and then there is no folder to delete.
    if (!m_root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
}

void HeadlessDeviceTest::TearDown()
{
    EXPECT_FALSE(screen.BlockedWithoutInput()) << "a message loop waited for input the test never gave";
}

} // namespace test_support
