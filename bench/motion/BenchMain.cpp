// The motion benchmarks' one entry point: every benchmark of the folder runs, and each reports
// its cost per item (per animator, per tween, per metre of road) in its counters.
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
