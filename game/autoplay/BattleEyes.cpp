/*
 * Turns the world's live units and projectiles into the view the bot decides on, working out
 * velocities from the change in position since the previous call. Look gathers a fresh list of
 * sightings while Motion still compares against the old one, and replaces the old list only at the
 * end. The positions and the frame time agree only if Look runs once per frame.
 */
#include "game/autoplay/BattleEyes.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/units/BaseProjectile.h"
#include "game/units/Unit.h"

namespace game {

glm::vec3 BattleEyes::Motion(engine::GameObject& object, const glm::vec3& position, float frameTime,
                             std::vector<Seen>& seenNow) const {
    // Recorded before the early return, so an object met on a zero-length frame still has a
    // position to measure from next time.
    seenNow.push_back({engine::Ref<engine::GameObject>(&object), position});
    if (frameTime <= 0.0f) {
        return glm::vec3(0.0f);
    }
    for (const Seen& seen : _seen) {
        if (seen.object.get() == &object) {
            // A shot that went from z 20 to z 19.5 in 0.02 s gives -25 along z.
            return (position - seen.position) / frameTime;
        }
    }
    return glm::vec3(0.0f);
}

std::optional<BattleView> BattleEyes::Look(engine::World& world, float frameTime) {
    std::vector<Seen> seenNow;
    const std::vector<Unit*> units = world.FindObjectsOfType<Unit>();
    Unit* agent = nullptr;
    for (Unit* unit : units) {
        if (unit->commandType() == UnitCommand::Player && unit->IsAlive()) {
            agent = unit;
            break;
        }
    }
    if (!agent) {
        // Dropping the history makes the next live agent start at zero motion instead of a jump
        // across the unwatched time.
        _seen.clear();
        return std::nullopt;
    }
    BattleView view;
    view.agent = agent->GetCenter();
    view.agentVelocity = Motion(agent->gameObject(), view.agent, frameTime, seenNow);
    for (Unit* unit : units) {
        if (unit->commandType() == UnitCommand::Enemy && unit->IsAlive()) {
            view.enemies.push_back(unit->GetCenter());
        }
    }
    for (BaseProjectile* shot : world.FindObjectsOfType<BaseProjectile>()) {
        const auto& side = shot->shootInfo().Side;
        if (!side || *side != UnitCommand::Enemy || shot->hasEnded() || shot->isRemoved()) {
            continue;
        }
        const glm::vec3 position = shot->GetCenter();
        view.shots.push_back({position, Motion(shot->gameObject(), position, frameTime, seenNow)});
    }
    _seen = std::move(seenNow);
    return view;
}

} // namespace game
