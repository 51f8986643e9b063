// A headless device for tests: a screen of a known size, a fresh device root in a temporary folder,
// an empty message-box script and record, all torn down when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/host/headless_screen.h"

namespace test_support {

class HeadlessDevice {
public:
    explicit HeadlessDevice(int width = 480, int height = 640);
    ~HeadlessDevice();
    HeadlessDevice(const HeadlessDevice&) = delete;
    HeadlessDevice& operator=(const HeadlessDevice&) = delete;

    platform::HeadlessScreen& Screen() { return *m_screen; }
    // The host folder standing for the device's "\".
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
    std::unique_ptr<platform::HeadlessScreen> m_screen;
};

// A GoogleTest fixture owning a 480 x 640 headless device; `screen` is its screen.
class HeadlessDeviceTest : public ::testing::Test {
protected:
    HeadlessDeviceTest() : device(std::make_unique<HeadlessDevice>()), screen(device->Screen()) {}
    void TearDown() override;

    std::unique_ptr<HeadlessDevice> device;
    platform::HeadlessScreen& screen;
};

} // namespace test_support
