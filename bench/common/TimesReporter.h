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
    explicit TimesReporter(bool wallTime = false) : _wallTime(wallTime) {}

    // With --benchmark_repetitions the median of the repetitions counts (also when only the
    // aggregates are reported); a single run counts as it is. The time is the CPU time of the
    // benchmark's thread: the machine is shared and often has more runnable threads than cores,
    // and wall time then counts the waits for a core (twice the CPU time was seen), which fall
    // on one side of a pair more than the other. Every benchmark compared here is
    // single-threaded; the frame benchmarks, whose GL driver draws on threads of its own, report
    // wall time themselves.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            const double t = _wallTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    times[name] = t;
                    cpuTimes[name] = run.GetAdjustedCPUTime();
                    // The medians of the counters too: with only the aggregates reported there
                    // are no single runs to take them from.
                    counters[name] = run.counters;
                    medians[name] = true;
                }
                continue;
            }
            if (!medians[name]) {
                times[name] = t; // replaced by the median once the repetitions are done
                cpuTimes[name] = run.GetAdjustedCPUTime();
            }
            counters[name] = run.counters;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;                     // benchmark name -> time per iteration
    std::map<std::string, double> cpuTimes;                  // the same in CPU time, whichever
    std::map<std::string, benchmark::UserCounters> counters; // the median's, or the last run's
    std::map<std::string, bool> medians;                     // times[name] is a median

private:
    bool _wallTime;
};

// The same with wall time: for frames, whose GL driver draws on threads of its own.
class WallTimesReporter : public TimesReporter {
public:
    WallTimesReporter() : TimesReporter(true) {}
};

} // namespace bench
