// The device's file system lives in one folder of the host, the device root. Device paths use
// backslashes ("\My Documents\a.jpg"); this maps them to host paths and back.
#pragma once

#include <string>

namespace platform {

// The host folder that stands for the device's "\". Set once by the launcher or a test fixture.
void SetDeviceRoot(const std::string& hostFolder);
const std::string& DeviceRoot();

// The default device root: a folder in the user's data folder ($XDG_DATA_HOME or ~/.local/share).
std::string DefaultDeviceRoot();

// "\My Documents\a.jpg" -> "<root>/My Documents/a.jpg". A path without a leading backslash is taken
// from the device root as well (the device has no current folder). Each existing component is
// matched without regard to case, as the device's file system does.
std::string HostPathFromDevicePath(const std::wstring& devicePath);

// The inverse, for host paths inside the device root; empty when the path lies outside it.
std::wstring DevicePathFromHostPath(const std::string& hostPath);

// The device's own folders; the program's are its module's (platform/program_module.h).
constexpr const wchar_t* kMyDocumentsFolder = L"\\My Documents";

} // namespace platform
