/*
 * Turns a shot's accuracy into a list of row indices, which is empty for a row without targets.
 */
#include "game/finish/FinishTargetPicks.h"

#include "engine/core/Mathf.h"

#include <cmath>

namespace game {

std::vector<int> PickFinishTargets(float value, int count) {
    std::vector<int> picks;
    if (count <= 0 || std::isnan(value)) {
        return picks;
    }
    const float accuracy = 1.0f - engine::Mathf::Clamp01(std::abs(value));
    const int n =
        engine::Mathf::Clamp(engine::Mathf::RoundToInt(accuracy * float(count)), 0, count);
    const bool frontFirst = value < 0.0f;
    for (int i = 0; i < n; ++i) {
        const int k = i / 2;
        const bool odd = i % 2 == 1;
        // Value 0 with count 5 gives 4, 0, 3, 1, 2; value -0.2 gives n = 4 and 0, 4, 1, 3.
        picks.push_back(odd != frontFirst ? k : count - 1 - k);
    }
    return picks;
}

} // namespace game
