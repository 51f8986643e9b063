// Device paths to host paths: each component names the host entry of that name in any case, a
// missing one stays as written, and ".." never climbs above the device root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device.h"
#include "tests/support/headless_device.h"

namespace {

struct DevicePathCase {
    const wchar_t* device;
    // Appended to the root as it stands, so it starts with a slash and has none at the end.
    const char* host; // below the device root
    const char* why;
};

class DevicePaths : public test_support::HeadlessDeviceTest, public ::testing::WithParamInterface<DevicePathCase> {
protected:
    void SetUp() override
    {
        // Makes the parent folders too, which the file below needs, because opening a stream
        // doesn't create folders. The mixed case of these names is what the lookups must give
        // back.
        std::filesystem::create_directories(device->Root() + "/Program Files/Scrivelark/Skins");
        std::ofstream(device->Root() + "/Program Files/Scrivelark/Scrivelark.xml") << "x";
        std::filesystem::create_directories(device->Root() + "/My Documents");
    }
};

TEST_P(DevicePaths, NameTheHostEntriesWhateverTheirCase)
{
    // Compares plain strings, so a doubled separator or wrong case in the result fails even where
    // the host would open the same file.
    EXPECT_EQ(platform::HostPathFromDevicePath(GetParam().device), device->Root() + GetParam().host);
}

// In the climbing row, ".." cancels "My Documents", "." is skipped, and the other three components
// take the case of the host's entries. Cases are named by index, because test names can't hold the
// spaces and punctuation of the descriptions; inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Paths, DevicePaths,
    ::testing::Values(
        DevicePathCase{L"\\Program Files\\Scrivelark\\Scrivelark.xml", "/Program Files/Scrivelark/Scrivelark.xml",
                       "written as on the host"},
        DevicePathCase{L"\\PROGRAM FILES\\scrivelark\\SCRIVELARK.XML", "/Program Files/Scrivelark/Scrivelark.xml",
                       "every component in another case"},
        DevicePathCase{L"\\program files\\Scrivelark\\new.jpg", "/Program Files/Scrivelark/new.jpg",
                       "a file still to be made, in a folder of another case"},
        DevicePathCase{L"\\Program Files\\Nowhere\\SKINS", "/Program Files/Nowhere/SKINS",
                       "a missing folder stays as written, and so does all below it"},
        DevicePathCase{L"/Program Files//Scrivelark/", "/Program Files/Scrivelark", "either separator, doubled"},
        DevicePathCase{L"\\My Documents\\..\\program files\\.\\SCRIVELARK\\skins", "/Program Files/Scrivelark/Skins",
                       "climbing and the current folder"},
        DevicePathCase{L"\\..\\..\\My Documents", "/My Documents", "never above the root"}),
    [](const ::testing::TestParamInfo<DevicePathCase>& info) { return "case" + std::to_string(info.index); });

} // namespace
