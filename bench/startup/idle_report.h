// What both start-up programs print at their first wait for input: the wall-clock time (to set
// against the moment the benchmark started the process) and the peak memory so far.
#pragma once

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace startup_bench {

// Prints "idle NANOSECONDS VMHWM_KB" once, on the first call.
inline void ReportIdleOnce()
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    long long nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    long peakKb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            peakKb = std::stol(line.substr(6));
    }
    std::printf("idle %lld %ld\n", nanoseconds, peakKb);
    std::fflush(stdout);
}

} // namespace startup_bench
