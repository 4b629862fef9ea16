#pragma once

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"
#include "game/units/TargetRef.h"
#include "game/units/UnitCommand.h"

#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class World;
}

namespace game {

class ITarget;
class Unit;

// The registry of everything that can be aimed at, in registration order: units while enabled
// and alive, projectiles in flight, dummies and destructibles while they stand. Units rebuild
// their targets from it every physics tick; the level, traps and explosions ask it for units by
// side and by radius; the fever meter counts what leaves it.
//
// It is the one registry of a world: a system of the world, made on first use, so that every
// new world (each test makes its own) starts empty and nothing outlives the world it belongs
// to. Entries are weak: a target destroyed without leaving is dropped quietly.
class TargetLocator : public engine::WorldSystem {
public:
    // The world's registry, made when the world has none yet.
    static TargetLocator& Of(engine::World& world);
    // The world's registry, or null when nothing has registered in it.
    static TargetLocator* Find(const engine::World& world);

    // Raised by every RemoveTarget, also for a target that was not registered.
    engine::Event<ITarget&> OnRemove;

    void AddTarget(ITarget& target); // appended unless already registered
    void RemoveTarget(ITarget& target);
    bool Contains(const ITarget& target) const;
    // Empties the registry without raising anything (a new level starts).
    void Clear();

    // The registered targets in order; a copy, so callers may add and remove meanwhile.
    std::vector<ITarget*> GetTargets() const;
    std::vector<ITarget*> GetTargets(const ITarget* except) const;
    std::vector<Unit*> GetUnitsForCommand(UnitCommand side) const;
    Unit* GetPlayer() const; // the first registered unit of the player's side, or null
    // The registered units, of both sides, at most radius away from origin in the x-z plane.
    std::vector<Unit*> GetUnitsInRadius(const glm::vec3& origin, float radius) const;

    void OnShutdown() override;

private:
    std::vector<TargetRef> _allTargets;
};

} // namespace game
