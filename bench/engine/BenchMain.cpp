// Runs the engine benchmarks, then prints how each engine path compares with its plain peer
// measured in the same run: "ratio: X" is engine time over peer time per item, and a RATIO line
// holds it against its goal.
#include "bench/common/Goals.h"
#include "bench/common/TimesReporter.h"
#include "bench/engine/Peers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const engine::bench::Pair& pair : engine::bench::Pairs()) {
        auto engine = reporter.times.find(pair.engine);
        auto peer = reporter.times.find(pair.peer);
        if (engine == reporter.times.end() || peer == reporter.times.end() || peer->second <= 0) {
            continue;
        }
        const double ratio = engine->second / peer->second;
        std::printf("%s vs %s ratio: %.2f\n", pair.engine.c_str(), pair.peer.c_str(), ratio);
        ::bench::PrintRatio(pair.figure.c_str(), ratio,
                            pair.atMost > 0 ? ::bench::Goal::AtMost : ::bench::Goal::None,
                            pair.atMost);
    }
    benchmark::Shutdown();
    return 0;
}
