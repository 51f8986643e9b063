// A field of this process's /proc/self/status in kB (VmRSS, VmHWM, ...), 0 when it is missing.
// The peak (VmHWM) starts again from the present size when "5" is written to /proc/self/clear_refs.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

inline long ProcessStatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return 0;
}

inline void ResetProcessPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace bench
