#pragma once

#include "engine/core/Ref.h"
#include "game/units/UnitCommand.h"

#include <optional>

namespace game {

class Unit;

// The record each projectile carries about its shot. Weapons fill only the shooter; a
// projectile's speed and damage come from its own configuration. The shooter's side is taken
// when the shot is made, so that a shot still knows whose it is once its shooter is gone.
struct ShootInfo {
    ShootInfo() = default;
    explicit ShootInfo(Unit* shooter);

    engine::Ref<Unit> Shooter;
    std::optional<UnitCommand> Side; // the shooter's side; none without a shooter
    float BulletSpeed = 0.0f;
    float Damage = 0.0f;
};

} // namespace game
