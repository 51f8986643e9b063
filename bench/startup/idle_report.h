// What both start-up programs print at their first wait for input: the wall-clock time (to set
// against the moment the benchmark started the process), the peak memory so far, and the
// processor time the whole process has spent since it was made (loading included).
#pragma once

#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace startup_bench {

// Prints "idle NANOSECONDS VMHWM_KB PROCESSOR_NANOSECONDS" once, on the first call.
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
    timespec processor{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &processor);
    long long processorNs = static_cast<long long>(processor.tv_sec) * 1000000000LL + processor.tv_nsec;
    std::printf("idle %lld %ld %lld\n", nanoseconds, peakKb, processorNs);
    std::fflush(stdout);
}

} // namespace startup_bench
