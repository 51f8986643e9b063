// Readers of outside data open device paths, so a fuzz target writes each input into a file of a
// private device root: memory-backed where the host has /dev/shm, removed when the target ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/device.h"

namespace fuzzing {

// The host folder of this target's device root, made and set on first use.
inline const std::string& PrivateDeviceRoot(const char* target)
{
    static const std::string root = [target] {
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / (std::string("scrivelark-fuzz-") + target + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        platform::SetDeviceRoot(pattern);
        return pattern;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
        return true;
    }();
    (void)cleanup;
    return root;
}

// Writes the input to `name` in the device root's top folder; false when it cannot.
inline bool WriteInputFile(const char* target, const char* name, const std::uint8_t* data, std::size_t size)
{
    std::string path = PrivateDeviceRoot(target) + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace fuzzing
