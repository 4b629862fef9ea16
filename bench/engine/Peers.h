#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine::bench {

// An engine benchmark and the plain peer it is measured against, by benchmark function name.
struct Pair {
    std::string engine;
    std::string peer;
};

// Every pair registered by the benchmark files, in registration order.
std::vector<Pair>& Pairs();

// Registers a pair at static initialisation, beside the benchmarks it names.
struct PairRegistration {
    PairRegistration(std::string engine, std::string peer) {
        Pairs().push_back({std::move(engine), std::move(peer)});
    }
};

} // namespace engine::bench
