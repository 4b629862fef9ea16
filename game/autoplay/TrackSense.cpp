/*
 * Takes a snapshot of what lies before the live player unit and picks a behaviour from it. Look
 * does all the reading of the world; Choose and its four tests work on the TrackView alone, so
 * they need no world. The way ahead runs along growing z, with x across it. Choose starts from the
 * behaviour the fight calls for and returns it unchanged unless something on the track overrides
 * it.
 */
#include "game/autoplay/TrackSense.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/units/BreakingIdleState.h"
#include "game/units/DefenceIdleState.h"
#include "game/units/ExplosionState.h"
#include "game/units/IDestructible.h"
#include "game/units/ShotgunState.h"
#include "game/units/State.h"
#include "game/units/Unit.h"
#include "game/units/UnitCommand.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

Unit* LiveAgent(engine::World& world) {
    for (Unit* unit : world.FindObjectsOfType<Unit>()) {
        if (unit->commandType() == UnitCommand::Player && unit->IsAlive()) {
            return unit;
        }
    }
    return nullptr;
}

} // namespace

std::optional<TrackView> TrackView::Look(engine::World& world) {
    Unit* agent = LiveAgent(world);
    if (!agent) {
        return std::nullopt;
    }
    TrackView view;
    view.agent = agent->GetCenter();
    // Without a collider the half width keeps its default of 0.5.
    if (const engine::Collider* collider = agent->GetCollider()) {
        view.agentHalfWidth = collider->bounds().extents.x;
    }
    for (IDestructible* breakable : world.FindObjectsOfType<IDestructible>()) {
        const engine::Collider* collider = breakable->GetCollider();
        if (!breakable->CanBeTarget() || !collider || !collider->isActiveAndEnabled()) {
            continue; // broken already, or nothing there to stop the run
        }
        const auto box = collider->bounds();
        view.breakables.push_back({box.min(), box.max()});
    }
    for (Unit* unit : world.FindObjectsOfType<Unit>()) {
        if (unit->commandType() != UnitCommand::Enemy || !unit->IsAlive()) {
            continue;
        }
        const State& now = unit->currentState();
        // No continue here: a shielded unit still goes through the blast tests below, so it can be
        // listed in more than one way.
        if (dynamic_cast<const DefenceIdleState*>(&now) ||
            dynamic_cast<const BreakingIdleState*>(&now)) {
            view.shielded.push_back(unit->GetCenter());
        }
        // A blast still to come: a bomber that has not blown, a shotgunner whose blast of this
        // approach has not gone (it blasts once each time the agent comes within its band).
        if (const auto* blast = dynamic_cast<const ExplosionState*>(&now)) {
            if (!blast->isExploded()) {
                view.blasts.push_back({unit->GetPosition(), blast->explosionRadius()});
            }
            // The current state has settled this unit. Going on to the scan below would list a
            // bomber that is already in its explosion state as one still to be shot down.
            continue;
        }
        if (const auto* shotgun = dynamic_cast<const ShotgunState*>(&now); shotgun) {
            if (!shotgun->shooted()) {
                view.blasts.push_back({unit->GetPosition(), shotgun->shootRange()});
            }
            continue;
        }
        // The unit is not exploding now but owns an explosion state, so it counts both as a coming
        // blast and as a target for the gun. The break keeps it to one entry in each list.
        for (const std::shared_ptr<State>& state : unit->states()) {
            if (const auto* blast = dynamic_cast<const ExplosionState*>(state.get())) {
                view.blasts.push_back({unit->GetPosition(), blast->explosionRadius()});
                view.blasters.push_back(unit->GetCenter());
                break;
            }
        }
    }
    return view;
}

// The order of the tests is the order of priority. With a blast radius of 5 and the default margin
// of 3, an unlit bomber straight ahead gives Shoot at 10 m, even when the fight asks for Defence,
// and Defence at 7 m, as 7 is below 8.
StateType TrackSense::Choose(const TrackView& view, StateType fight) const {
    if (InsideBlast(view)) {
        return StateType::Defence;
    }
    if (BlasterInRange(view)) {
        return StateType::Shoot;
    }
    if (fight == StateType::Defence) {
        return StateType::Defence;
    }
    if (BreakableAhead(view) || ShieldAhead(view)) {
        return StateType::Breaking;
    }
    return fight;
}

// Across the way: its box overlaps the agent's width; ahead: its near face lies before the
// agent's centre by less than breakAhead and its far face has not been passed.
const TrackView::Box* TrackSense::BreakableAhead(const TrackView& view) const {
    const TrackView::Box* nearest = nullptr;
    for (const TrackView::Box& box : view.breakables) {
        const bool across = box.min.x < view.agent.x + view.agentHalfWidth &&
                            box.max.x > view.agent.x - view.agentHalfWidth;
        // Negative once the agent's centre is past the near face; such a box still counts until
        // its far face is behind too. With the agent at z 100, a box from 99 to 101 gives -1 and
        // is kept, while one starting at 111 gives 11 and is skipped.
        const float ahead = box.min.z - view.agent.z;
        if (!across || box.max.z < view.agent.z || ahead > breakAhead) {
            continue;
        }
        if (!nearest || box.min.z < nearest->min.z) {
            nearest = &box;
        }
    }
    // Points into view.breakables, so it holds only while that view lives and its list is
    // unchanged.
    return nearest;
}

bool TrackSense::ShieldAhead(const TrackView& view) const {
    return std::any_of(view.shielded.begin(), view.shielded.end(), [&](const glm::vec3& enemy) {
        const float ahead = enemy.z - view.agent.z;
        return ahead > 0.0f && ahead < breakAhead && std::abs(enemy.x - view.agent.x) < laneWidth;
    });
}

// There is no test across the way: a bomber in any lane counts, as long as it is ahead.
bool TrackSense::BlasterInRange(const TrackView& view) const {
    return std::any_of(view.blasters.begin(), view.blasters.end(), [&](const glm::vec3& blaster) {
        const float ahead = blaster.z - view.agent.z;
        return ahead > 0.0f && ahead < shootRange;
    });
}

bool TrackSense::InsideBlast(const TrackView& view) const {
    return std::any_of(view.blasts.begin(), view.blasts.end(), [&](const TrackView::Blast& b) {
        // Height is ignored and direction does not matter, so a blast behind the agent counts as
        // well.
        return std::hypot(b.position.x - view.agent.x, b.position.z - view.agent.z) <
               b.radius + blastMargin;
    });
}

} // namespace game
