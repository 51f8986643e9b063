// Two sides of a goal timed in turns: each iteration of a benchmark is one round, the measured
// side once and its baseline once, the one first in even rounds and the other in odd ones, each
// timed on its own in the thread's processor time. A round's ratio compares two runs a moment
// apart, so a neighbour (a build on the other cores) that slows the memory or the disk for a while
// weighs on both sides of a round alike; the figure is the median of the rounds' ratios, in the
// counter "ratio", with each side's median time in milliseconds beside it.
#pragma once

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// The processor time this thread has used, in seconds: time spent waiting for a core does not
// count, time spent waiting for memory does.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs the rounds of `state`. Each side does its work once per call and returns false when it
// failed, which ends the benchmark with an error. A benchmark of one round a repetition says which
// side goes first, so that its repetitions take turns too.
template <typename Measured, typename Baseline>
void RunInTurns(benchmark::State& state, const std::string& measuredName, Measured measured,
                const std::string& baselineName, Baseline baseline, bool measuredFirst = true)
{
    std::vector<double> measuredSeconds, baselineSeconds, ratios;
    auto timed = [](auto& side, std::vector<double>& seconds) {
        const double start = ThreadSeconds();
        const bool done = side();
        seconds.push_back(ThreadSeconds() - start);
        return done;
    };
    for (auto _ : state) {
        const bool done = measuredFirst
            ? timed(measured, measuredSeconds) && timed(baseline, baselineSeconds)
            : timed(baseline, baselineSeconds) && timed(measured, measuredSeconds);
        if (!done) {
            state.SkipWithError((measuredName + " or " + baselineName + " failed").c_str());
            return;
        }
        measuredFirst = !measuredFirst;
        ratios.push_back(measuredSeconds.back() / baselineSeconds.back());
    }
    state.counters[measuredName + "_ms"] = Median(measuredSeconds) * 1e3;
    state.counters[baselineName + "_ms"] = Median(baselineSeconds) * 1e3;
    state.counters["ratio"] = Median(ratios);
}

} // namespace bench
