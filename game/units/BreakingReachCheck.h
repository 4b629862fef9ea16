#pragma once

#include "engine/geometry/Bounds.h"

#include <string>
#include <vector>

namespace game {

// The content check "breaking reach". The agent stops `PlayerMovement::stayDistance` before an
// obstacle's near face (its probe runs from its feet along its facing), but breaks only what lies
// within the breaking state's `distanceToBreak` of its feet, measured to the breakable's centre.
// Where the reach does not go past the stop, the agent stands before a wall for ever. It reports
// - a breaking state (the agent's or an enemy's) under Data/States whose distance does not reach
//   past the agent's stop distance (Characters/Player);
// - a level under Levels/ with a breakable obstacle (an IDestructible on a layer the agent stops
//   for) whose centre lies beyond the agent's breaking reach once the agent has stopped before
//   it, the agent standing at the foot of the obstacle's box.
class BreakingReachCheck {
public:
    static constexpr const char* NAME = "breaking reach";
    static constexpr const char* AGENT_TEMPLATE = "Characters/Player";
    static constexpr const char* STATES_FOLDER = "Data/States";
    static constexpr const char* LEVELS_FOLDER = "Levels";

    // How far the agent's feet are from the centre of the obstacle's world box when it has just
    // stopped before it: `stayDistance` short of its near face (along +Z), at the foot of the box.
    static float ReachNeeded(const engine::Bounds& obstacle, float stayDistance);
    // The problems found in the content under the asset root, each naming the file, the object
    // and the distances.
    static std::vector<std::string> Run();
};

} // namespace game
