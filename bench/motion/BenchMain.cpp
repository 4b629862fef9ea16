// The motion benchmarks' one entry point: every benchmark of the folder runs, and each reports
// its cost per item (per animator, per tween, per metre of road) in its counters; the tweens'
// time over the same animations written by hand, measured in the same run, ends the output.
#include "bench/common/Goals.h"
#include "bench/common/TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto tweens = reporter.times.find("BM_TweensPerFrame");
    const auto hand = reporter.times.find("BM_HandWrittenUpdatesPerFrame");
    if (tweens != reporter.times.end() && hand != reporter.times.end() && hand->second > 0) {
        const double ratio = tweens->second / hand->second;
        std::printf("BM_TweensPerFrame vs BM_HandWrittenUpdatesPerFrame ratio: %.2f\n", ratio);
        ::bench::PrintRatio("tweens_vs_hand_written", ratio, ::bench::Goal::None);
    }
    benchmark::Shutdown();
    return 0;
}
