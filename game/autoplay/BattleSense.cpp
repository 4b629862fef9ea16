#include "game/autoplay/BattleSense.h"

#include <cmath>

namespace game {

// The rules, the first that holds decides: an enemy shot about to arrive, defend; an enemy in
// range, shoot; otherwise shoot too, so the gun is drawn for the next one.
StateType BattleSense::Choose(const BattleView& view) const {
    if (IncomingShot(view)) {
        return StateType::Defence;
    }
    if (EnemyInRange(view)) {
        return StateType::Shoot;
    }
    return StateType::Shoot;
}

bool BattleSense::EnemyInRange(const BattleView& view) const {
    for (const glm::vec3& enemy : view.enemies) {
        const float ahead = enemy.z - view.agent.z;
        if (ahead > 0.0f && ahead < shootRange) {
            return true;
        }
    }
    return false;
}

// A shot comes when it closes on the agent along the track; it would hit when, at the moment
// it reaches the shield's plane, it passes within hitRadius of the agent's centre.
std::optional<float> BattleSense::IncomingShot(const BattleView& view) const {
    std::optional<float> first;
    for (const BattleView::Shot& shot : view.shots) {
        const glm::vec3 offset = shot.position - view.agent;
        const glm::vec3 closing = shot.velocity - view.agentVelocity;
        if (closing.z >= 0.0f || offset.z < 0.0f) {
            continue; // standing, going away, or already past the agent
        }
        const float seconds = std::max(0.0f, (offset.z - shieldAhead) / -closing.z);
        if (seconds > defendReach) {
            continue;
        }
        const float across =
            std::hypot(offset.x + closing.x * seconds, offset.y + closing.y * seconds);
        if (across > hitRadius) {
            continue;
        }
        if (!first || seconds < *first) {
            first = seconds;
        }
    }
    return first;
}

} // namespace game
