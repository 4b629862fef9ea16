/*
 * Keeps a world's list of weak target references and answers queries over it. Additions are
 * checked for duplicates, so registration order is kept and a target appears once. The queries
 * skip entries whose component is gone, and those for units pick them out by dynamic cast.
 */
#include "game/units/TargetLocator.h"

#include "engine/core/World.h"
#include "game/units/Unit.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game {

TargetLocator& TargetLocator::Of(engine::World& world) {
    if (TargetLocator* existing = world.GetSystem<TargetLocator>()) {
        return *existing;
    }
    return world.AddSystem<TargetLocator>();
}

TargetLocator* TargetLocator::Find(const engine::World& world) {
    return world.GetSystem<TargetLocator>();
}

void TargetLocator::AddTarget(ITarget& target) {
    if (!Contains(target)) {
        _allTargets.emplace_back(&target);
    }
}

void TargetLocator::RemoveTarget(ITarget& target) {
    // Also sweeps out entries whose component has been destroyed, since those can no longer be
    // matched by address.
    std::erase_if(_allTargets,
                  [&target](const TargetRef& entry) { return entry.get() == &target || !entry; });
    // Raised after the erase, so listeners already see the registry without the target.
    OnRemove.Invoke(target);
}

bool TargetLocator::Contains(const ITarget& target) const {
    return std::any_of(_allTargets.begin(), _allTargets.end(),
                       [&target](const TargetRef& entry) { return entry.get() == &target; });
}

void TargetLocator::Clear() {
    _allTargets.clear();
}

std::vector<ITarget*> TargetLocator::GetTargets() const {
    // Null excludes nobody here, because dead entries are skipped anyway.
    return GetTargets(nullptr);
}

std::vector<ITarget*> TargetLocator::GetTargets(const ITarget* except) const {
    std::vector<ITarget*> targets;
    targets.reserve(_allTargets.size());
    for (const TargetRef& entry : _allTargets) {
        ITarget* target = entry.get();
        if (target && target != except) {
            targets.push_back(target);
        }
    }
    return targets;
}

std::vector<Unit*> TargetLocator::GetUnitsForCommand(UnitCommand side) const {
    std::vector<Unit*> units;
    for (const TargetRef& entry : _allTargets) {
        if (auto* unit = dynamic_cast<Unit*>(entry.get()); unit && unit->commandType() == side) {
            units.push_back(unit);
        }
    }
    return units;
}

// A unit leaves the registry when it dies or is disabled, so callers must expect null during play
// too.
Unit* TargetLocator::GetPlayer() const {
    for (const TargetRef& entry : _allTargets) {
        if (auto* unit = dynamic_cast<Unit*>(entry.get());
            unit && unit->commandType() == UnitCommand::Player) {
            return unit;
        }
    }
    return nullptr;
}

std::vector<Unit*> TargetLocator::GetUnitsInRadius(const glm::vec3& origin, float radius) const {
    std::vector<Unit*> units;
    for (const TargetRef& entry : _allTargets) {
        auto* unit = dynamic_cast<Unit*>(entry.get());
        if (!unit) {
            continue;
        }
        const glm::vec3 offset = unit->GetPosition() - origin;
        // Height is ignored and the edge counts: an offset of (3, 10, 4) measures 5, so a radius
        // of 5 includes that unit.
        if (glm::length(glm::vec2(offset.x, offset.z)) <= radius) {
            units.push_back(unit);
        }
    }
    return units;
}

// The objects are gone by now; nobody may hear of removals any more.
void TargetLocator::OnShutdown() {
    _allTargets.clear();
    OnRemove.Clear();
}

} // namespace game
