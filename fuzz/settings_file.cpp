// The settings loader on any bytes: it reads the file or falls back to the defaults, never
// crashes, and whatever it read saves to a file that loads again to the same file.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_device_root.h"
#include "platform/device.h"
#include "platform/message_box/message_box_script.h"
#include "settings/Settings.h"

namespace {

std::filesystem::path& ProgramFolder()
{
    static std::filesystem::path folder = [] {
        const std::string& pattern = fuzzing::PrivateDeviceRoot("settings");
        std::filesystem::path made = std::filesystem::path(pattern) / "Program Files" / "Scrivelark";
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::filesystem::path file = ProgramFolder() / "Scrivelark.xml";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::ClearRecordedMessageBoxes();

    CSettings settings;
    if (settings.Load() != 0) {
        // A file that could not be read leaves the record as constructed.
        if (platform::RecordedMessageBoxes().size() != 1 || settings.GetCameraRotation() != -90 ||
            settings.GetBulbTimerDelay() != 7 || settings.GetPenStyleIndex() != 1)
            std::abort();
    }
    settings.Save();
    std::string first = ReadAll(file);

    CSettings reloaded;
    if (reloaded.Load() != 0)
        std::abort();
    reloaded.Save();
    if (ReadAll(file) != first)
        std::abort();
    return 0;
}
