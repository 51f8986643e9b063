// Close benchmark, the launcher: starts the program its arguments name, reads the "close
// PROCESSOR_NANOSECONDS" line it prints just before it posts Exit, and once it has ended takes the
// processor time the whole process spent (user and system, from the kernel's account of the ended
// child). It prints "CLOSE_PROCESSOR_MICROSECONDS CLOSE_ELAPSED_MICROSECONDS": the processor time
// from the close's start to the end of the process (its exit handlers included), and the elapsed
// time from the "close" line to the moment the process was reaped, shown only.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "bench/support/child_output.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    std::FILE* output = nullptr;
    pid_t child = bench::StartWithOutput(argv + 1, &output);
    if (child < 0)
        return 1;
    char line[256];
    long long atCloseNs = -1;
    std::chrono::steady_clock::time_point closeSeen;
    while (output && std::fgets(line, sizeof line, output)) {
        if (atCloseNs < 0 && std::sscanf(line, "close %lld", &atCloseNs) == 1)
            closeSeen = std::chrono::steady_clock::now();
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return 1;
    auto ended = std::chrono::steady_clock::now();
    if (atCloseNs < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    long long totalUs = (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000LL +
        usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    long long elapsedUs = std::chrono::duration_cast<std::chrono::microseconds>(ended - closeSeen).count();
    std::printf("%lld %lld\n", totalUs - atCloseNs / 1000, elapsedUs);
    return 0;
}
