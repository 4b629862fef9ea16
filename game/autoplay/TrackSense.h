#pragma once

#include "game/catalogue/StateType.h"

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class World;
}

namespace game {

class Unit;

// What the track puts before the agent, as a player sees it coming: the breakable things
// standing across its way, the enemies whose blast reaches everyone near them (a bomber, a
// shotgunner whose blast has not gone yet), and the enemies that only the blade takes (behind
// their shields, or out for their own blow).
struct TrackView {
    struct Box {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };
    struct Blast {
        glm::vec3 position{0.0f};
        float radius = 0.0f; // metres in the x-z plane
    };

    glm::vec3 agent{0.0f}; // the agent's centre
    float agentHalfWidth = 0.5f;
    std::vector<Box> breakables;     // the world boxes of what is still whole
    std::vector<Blast> blasts;       // enemies whose blast is still to come
    std::vector<glm::vec3> shielded; // enemies behind their shields or swinging their blades
    std::vector<glm::vec3> blasters; // bombers not yet lit: shot down before they come near

    // The track before the live agent of `world` now, or none while there is none.
    static std::optional<TrackView> Look(engine::World& world);
};

// The bot's sense of the track, laid over its sense of the fight: a shot about to arrive still
// raises the shield first; the agent coming within a blast's reach (and the margin it needs to
// get the shield up in time) raises it too, as the shield halves a blast; a bomber ahead in range
// is shot at even while its bullets come, as its blast costs more than they do; something breakable
// standing across the way a little ahead takes the melee out in time for the blow (the run stops 2
// m before it, and the blow reaches past that), and so does an enemy ahead behind its shield, which
// stops shots but drops for its own blow; otherwise the fight's choice stands.
struct TrackSense {
    // Metres ahead of the agent's centre within which a breakable across its way is taken on:
    // at the run's 20 m/s this leaves the tap's pace (0.2 s) and the weapon's draw (0.2 s).
    float breakAhead = 10.0f;
    // Metres beyond a blast's radius that count as inside: at 20 m/s the tap's pace is 4 m.
    float blastMargin = 3.0f;
    float laneWidth = 1.5f;   // metres to each side of the agent that its blade reaches
    float shootRange = 34.0f; // metres ahead within which the agent's gun reaches

    StateType Choose(const TrackView& view, StateType fight) const;
    // The first breakable across the agent's way within breakAhead, if any.
    const TrackView::Box* BreakableAhead(const TrackView& view) const;
    bool ShieldAhead(const TrackView& view) const;
    bool InsideBlast(const TrackView& view) const;
    bool BlasterInRange(const TrackView& view) const;
};

} // namespace game
