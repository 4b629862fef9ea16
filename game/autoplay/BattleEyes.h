#pragma once

#include "engine/core/Ref.h"
#include "game/autoplay/BattleView.h"

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace game {

// Looks at the scene each frame and tells what a player would see of the fight: the agent, the
// enemies standing and the enemies' shots. Motions come from watching: each thing's position is
// kept until the next look, as an eye follows something across the screen.
class BattleEyes {
public:
    // The fight now, or none while there is no live agent.
    std::optional<BattleView> Look(engine::World& world, float frameTime);

private:
    struct Seen {
        engine::Ref<engine::GameObject> object;
        glm::vec3 position{0.0f};
    };
    // The motion of `object` since the last look (zero when it was not seen then).
    glm::vec3 Motion(engine::GameObject& object, const glm::vec3& position, float frameTime,
                     std::vector<Seen>& seenNow) const;

    std::vector<Seen> _seen; // what the last look saw, in the order it saw it
};

} // namespace game
