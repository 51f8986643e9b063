// Start-up benchmark, the launcher: starts the program its arguments name, as a shell would, and
// prints how long it took from the moment the process was made to the "idle" line the program
// prints at its first wait for input, and the peak memory and processor time that line reports:
//   "MICROSECONDS PEAK_KB PROCESSOR_MICROSECONDS". The clock is read just before the process is
// made, by a spawn that costs a small fraction of a millisecond, so that little but the program's
// own start is counted.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench/support/child_output.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    auto started = std::chrono::system_clock::now().time_since_epoch();
    std::FILE* output = nullptr;
    pid_t child = bench::StartWithOutput(argv + 1, &output);
    if (child < 0)
        return 1;
    char line[256];
    long long idle = -1;
    long peak = 0;
    long long processorNs = 0;
    while (output && std::fgets(line, sizeof line, output)) {
        if (idle < 0 && std::sscanf(line, "idle %lld %ld %lld", &idle, &peak, &processorNs) == 3)
            continue;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (idle < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    long long startedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(started).count();
    std::printf("%lld %ld %lld\n", (idle - startedNs) / 1000, peak, processorNs / 1000);
    return 0;
}
