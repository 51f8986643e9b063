#include "platform/device.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <vector>

#include "platform/text/character_locale.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

std::string& RootStorage()
{
    static std::string root = DefaultDeviceRoot();
    return root;
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool SameWithoutCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerCase(a[i]) != LowerCase(b[i]))
            return false;
    }
    return true;
}

// The host name written as `name`. A name without a host form (the file layer refuses those
// first) is taken as text.
std::string ExactHostName(const std::wstring& name)
{
    std::string exact;
    if (!HostNameFromWide(name, exact))
        exact = NarrowFromWide(name);
    return exact;
}

// The entry of `folder` whose name equals `name` without regard to case, or `name` itself.
std::string ResolveComponent(const std::string& folder, const std::wstring& name)
{
    std::string exact = ExactHostName(name);
    if (Exists(folder + "/" + exact))
        return exact;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return exact;
    std::string found = exact;
    while (dirent* entry = ::readdir(dir)) {
        if (SameWithoutCase(WideFromHostName(entry->d_name), name)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

void SetDeviceRoot(const std::string& hostFolder)
{
    std::string root = hostFolder;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    RootStorage() = root;
}

const std::string& DeviceRoot() { return RootStorage(); }

std::string DefaultDeviceRoot()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/scrivelark/device";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/scrivelark/device";
    return "/tmp/scrivelark-device";
}

std::string HostPathFromDevicePath(const std::wstring& devicePath)
{
    std::vector<std::wstring> components;
    for (size_t start = 0; start <= devicePath.size();) {
        size_t end = devicePath.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = devicePath.size();
        if (end > start)
            components.push_back(devicePath.substr(start, end - start));
        start = end + 1;
    }

    // Most paths are written as they lie on the host: when the whole path exists as written, every
    // folder on it does too and each component would resolve to itself, so one look at the host
    // answers for all of them. Paths that climb or name the current folder take the long way.
    bool plain = std::none_of(components.begin(), components.end(),
                              [](const std::wstring& c) { return c == L"." || c == L".."; });
    if (plain) {
        std::string exact = DeviceRoot();
        for (const std::wstring& component : components)
            exact += "/" + ExactHostName(component);
        if (Exists(exact))
            return exact;
    }

    std::string host = DeviceRoot();
    for (const std::wstring& component : components) {
        if (component == L".")
            continue;
        if (component == L"..") {
            // Never above the device root.
            size_t slash = host.rfind('/');
            if (host.size() > DeviceRoot().size() && slash != std::string::npos)
                host.erase(slash);
        } else {
            host += "/" + ResolveComponent(host, component);
        }
    }
    return host;
}

std::wstring DevicePathFromHostPath(const std::string& hostPath)
{
    const std::string& root = DeviceRoot();
    if (hostPath.compare(0, root.size(), root) != 0)
        return {};
    if (hostPath.size() > root.size() && hostPath[root.size()] != '/')
        return {};
    std::wstring device = WideFromHostName(std::string_view(hostPath).substr(root.size()));
    for (wchar_t& c : device) {
        if (c == L'/')
            c = L'\\';
    }
    return device.empty() ? L"\\" : device;
}

} // namespace platform
