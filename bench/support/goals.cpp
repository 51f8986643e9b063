#include "bench/support/goals.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>
#include <map>

#include <benchmark/benchmark.h>

namespace bench {
namespace {

struct Measured {
    // Per run (one per repetition): time per iteration by each clock, and the run's counters.
    std::vector<double> processorSeconds;
    std::vector<double> elapsedSeconds;
    std::map<std::string, std::vector<double>> counters;
    std::string error;
};

// The middle of the runs' figures (the mean of the two middle ones for an even count): one run
// that a busy moment slowed, or that a quiet moment sped up, does not decide a verdict.
double Median(std::vector<double> values)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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
            double iterations = run.iterations > 0 ? static_cast<double>(run.iterations) : 1.0;
            m.processorSeconds.push_back(run.cpu_accumulated_time / iterations);
            m.elapsedSeconds.push_back(run.real_accumulated_time / iterations);
            for (const auto& [name, counter] : run.counters)
                m.counters[name].push_back(counter.value);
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
bool SideValue(const GoalReporter& reporter, const std::string& function, const Goal& goal, double* value,
               std::string* why)
{
    const std::string& counter = goal.counter;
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
        *value = Median(goal.clock == Clock::Processor ? m->processorSeconds : m->elapsedSeconds);
        return true;
    }
    auto found = m->counters.find(counter);
    if (found == m->counters.end()) {
        *why = function + " has no counter " + counter;
        return false;
    }
    *value = Median(found->second);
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
        bool judged = SideValue(reporter, goal.measured, goal, &measured, &why) &&
                      (goal.baseline.empty() || SideValue(reporter, goal.baseline, goal, &baseline, &why));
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
