#include "bench/support/goals.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>

#include <benchmark/benchmark.h>

namespace bench {
namespace {

struct Measured {
    double seconds = std::numeric_limits<double>::infinity(); // fastest time per iteration
    std::map<std::string, double> counters;                   // of the fastest run
    std::string error;
};

// The console's report, and beside it what each benchmark function measured.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            Measured& m = m_measured[run.run_name.function_name];
            if (run.error_occurred) {
                m.error = run.error_message;
                continue;
            }
            double seconds = run.iterations > 0 ? run.real_accumulated_time / static_cast<double>(run.iterations)
                                                : run.real_accumulated_time;
            if (seconds < m.seconds) {
                m.seconds = seconds;
                m.counters.clear();
                for (const auto& [name, counter] : run.counters)
                    m.counters[name] = counter.value;
            }
        }
    }

    const Measured* Find(const std::string& function) const
    {
        auto found = m_measured.find(function);
        return found == m_measured.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Measured> m_measured;
};

// The value of one side of a goal, or false with the reason it cannot be had.
bool SideValue(const GoalReporter& reporter, const std::string& function, const std::string& counter, double* value,
               std::string* why)
{
    const Measured* m = reporter.Find(function);
    if (!m) {
        *why = function + " did not run";
        return false;
    }
    if (!m->error.empty()) {
        *why = function + ": " + m->error;
        return false;
    }
    if (counter.empty()) {
        *value = m->seconds;
        return true;
    }
    auto found = m->counters.find(counter);
    if (found == m->counters.end()) {
        *why = function + " has no counter " + counter;
        return false;
    }
    *value = found->second;
    return true;
}

} // namespace

int RunAndJudge(const std::vector<Goal>& goals)
{
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int verdict = 0;
    for (const Goal& goal : goals) {
        double measured = 0, baseline = 1;
        std::string why;
        bool judged = SideValue(reporter, goal.measured, goal.counter, &measured, &why) &&
                      (goal.baseline.empty() || SideValue(reporter, goal.baseline, goal.counter, &baseline, &why));
        if (judged && baseline <= 0) {
            judged = false;
            why = goal.baseline + " measured nothing";
        }
        if (!judged) {
            std::printf("%s: not judged (%s) MISSED\n", goal.what.c_str(), why.c_str());
            verdict = 1;
            continue;
        }
        double ratio = measured / baseline;
        bool met = ratio <= goal.atMost;
        std::printf("%s: %.2f times the baseline (goal: at most %g) %s\n", goal.what.c_str(), ratio, goal.atMost,
                    met ? "met" : "MISSED");
        if (!met)
            verdict = 1;
    }
    std::fflush(stdout);
    return verdict;
}

} // namespace bench
