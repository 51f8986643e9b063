// A device for the file browser's benchmarks: a device root in a new folder below `temporary`,
// filled by `fill`, a 480 x 640 headless screen and a host window below the task bar for the
// browser. All of it goes when the device goes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "controls/WndFilePicker.h"
#include "platform/device.h"
#include "platform/host/headless_screen.h"
#include "platform/mfc.h"

namespace bench {

// The picture-name filter the Save command lists with.
constexpr const wchar_t* kSaveFilter = L".*[Bb][Mm][Pp]$|.*[Jj][Pp][Gg]|.*[Jj][Pp][Ee][Gg]|.*[Pp][Nn][Gg]$";

class PickerDevice {
public:
    PickerDevice(const std::filesystem::path& temporary, const std::function<void(const std::filesystem::path&)>& fill)
    {
        std::string pattern = (temporary / "scrivelark-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_root = pattern;
        platform::SetDeviceRoot(m_root);
        fill(m_root);
        m_screen = std::make_unique<platform::HeadlessScreen>(480, 640);
        m_host = std::make_unique<CWnd>();
        if (!m_host->CreateEx(0, nullptr, L"PickerHost", WS_POPUP | WS_VISIBLE, CRect(0, 26, 480, 640), nullptr, 0))
            std::abort();
    }
    ~PickerDevice()
    {
        m_host->DestroyWindow();
        m_host.reset();
        m_screen.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    PickerDevice(const PickerDevice&) = delete;
    PickerDevice& operator=(const PickerDevice&) = delete;

    // Makes `browser` over the host window as the Save command shows it: its filter and extensions.
    bool MakeSaveBrowser(WndFilePicker& browser)
    {
        CRect client;
        m_host->GetClientRect(&client);
        if (!browser.Create(nullptr, L"WndFilePicker", WS_CHILD | WS_VISIBLE, client, m_host.get(), 9001))
            return false;
        browser.SetFilter(kSaveFilter);
        browser.SetExtensionList(L".bmp|.jpg|.png", 1);
        return true;
    }

    platform::HeadlessScreen& Screen() { return *m_screen; }
    CWnd* Host() { return m_host.get(); }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
    std::unique_ptr<platform::HeadlessScreen> m_screen;
    std::unique_ptr<CWnd> m_host;
};

} // namespace bench
