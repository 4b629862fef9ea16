#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace game {

// The fight as a player sees it on the screen in one frame: where the agent is and how it moves,
// where the enemies still standing are, and the enemies' shots in flight with their motion. All
// in world metres; motions are what the bot saw between two frames.
struct BattleView {
    struct Shot {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f}; // zero on the frame a shot is first seen
    };

    glm::vec3 agent{0.0f}; // the agent's centre
    glm::vec3 agentVelocity{0.0f};
    std::vector<glm::vec3> enemies; // the centres of the live ones
    std::vector<Shot> shots;        // the enemies' shots in flight
};

} // namespace game
