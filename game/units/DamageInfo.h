#pragma once

#include "engine/core/Ref.h"

namespace game {

class Unit;

// One hit: who dealt it (none for traps and explosions), how many hit points it takes, and
// whether it breaks through a defence at half strength.
struct DamageInfo {
    DamageInfo() = default;
    DamageInfo(Unit* shooter, float damage, bool breaking);

    engine::Ref<Unit> Shooter;
    float Damage = 0.0f;
    bool Breaking = false;
};

} // namespace game
