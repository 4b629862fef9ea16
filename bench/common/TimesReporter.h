#pragma once

// The console table as usual, plus each benchmark's time per iteration, so that a benchmark's
// main can print how an engine path compares with its peer measured in the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class TimesReporter : public benchmark::ConsoleReporter {
public:
    // With --benchmark_repetitions the fastest repetition counts: on a busy machine the others
    // measure the neighbours.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const double t = run.GetAdjustedRealTime();
            const auto [it, added] = times.try_emplace(run.run_name.function_name, t);
            if (!added && t < it->second) {
                it->second = t;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times; // benchmark name -> time per iteration
};

} // namespace bench
