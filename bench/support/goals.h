// Every benchmark program states its goals as ratios of its own measurements, taken in the same
// run: after the run it prints each ratio beside its goal with a verdict, and its exit code says
// whether every goal was met, so that scripts/bench.sh can fail on a missed goal.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Which time a goal compares. The processor time the process spent is the default: on a machine
// whose every core is busy, time spent waiting for a core would weigh on each side by chance.
// Goals whose work waits on something outside the process (a peer, a disk) compare elapsed time;
// a benchmark that times itself (manual time, for instance a child process's processor time) is
// judged by that time under Elapsed.
enum class Clock { Processor, Elapsed };

// One goal: `measured` / `baseline` at most `atMost`. Both name benchmark functions; each side is
// the median over the function's repetitions of its time per iteration (one run that a busy or a
// quiet moment moved decides nothing). With `counter` set, each side is the median of that user
// counter of its benchmark instead, and with `baseline` empty the counter of `measured` is the
// ratio itself.
struct Goal {
    std::string what;
    std::string measured;
    std::string baseline;
    double atMost = 1.0;
    std::string counter = {};
    Clock clock = Clock::Processor;
};

// Runs the benchmarks the command line selects (benchmark::Initialize must have seen it), reports
// them as usual and judges the goals. Returns 0 when every goal was met, 1 when one was missed or
// could not be judged (a benchmark skipped with an error, or filtered out).
int RunAndJudge(const std::vector<Goal>& goals);

} // namespace bench

// A main for a benchmark program whose goals are the arguments.
#define SCRIVELARK_BENCHMARK_MAIN(...)                         \
    int main(int argc, char** argv)                            \
    {                                                          \
        ::benchmark::Initialize(&argc, argv);                  \
        int verdict = ::bench::RunAndJudge({__VA_ARGS__});     \
        ::benchmark::Shutdown();                               \
        return verdict;                                        \
    }
