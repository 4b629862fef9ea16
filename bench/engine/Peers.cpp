/*
 * Builds the list on first use, so static registrations in other files find it constructed in
 * whatever order they run.
 */
#include "bench/engine/Peers.h"

namespace engine::bench {

std::vector<Pair>& Pairs() {
    static std::vector<Pair> pairs;
    return pairs;
}

} // namespace engine::bench
