/*
 * Fills the list with the prizes in a fixed pattern, then shuffles it in place.
 */
#include "game/economy/ChestsGenerator.h"

#include "engine/core/Random.h"

#include <utility>

namespace game {

ChestsGenerator::ChestsGenerator() {
    _rewards.reserve(CHESTS_COUNT);
    for (int c = CHESTS_COUNT; c >= 1; --c) {
        // The index runs 0, 2, 1 over and over, so nine steps use each value three times.
        _rewards.push_back(_avaibles[std::size_t(c % 3)]);
    }
    const int count = int(_rewards.size());
    for (int i = 0; i < count - 1; ++i) {
        // Drawn from i onwards, so places already settled are not moved again.
        const int j = engine::Random::Range(i, count);
        std::swap(_rewards[std::size_t(i)], _rewards[std::size_t(j)]);
    }
}

} // namespace game
