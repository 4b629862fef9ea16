#pragma once

#include "bench/common/Goals.h"

#include <string>
#include <utility>
#include <vector>

namespace engine::bench {

// An engine benchmark and the plain peer it is measured against, by benchmark function name,
// and the goal for engine time over peer time per item.
struct Pair {
    std::string engine;
    std::string peer;
    std::string figure;  // the name of the ratio in the goal table
    double atMost = 0.0; // 0: watched, without a goal of its own
};

// Every pair registered by the benchmark files, in registration order.
std::vector<Pair>& Pairs();

// Registers a pair at static initialisation, beside the benchmarks it names.
struct PairRegistration {
    PairRegistration(std::string engine, std::string peer, std::string figure, double atMost) {
        Pairs().push_back({std::move(engine), std::move(peer), std::move(figure), atMost});
    }
};

} // namespace engine::bench
