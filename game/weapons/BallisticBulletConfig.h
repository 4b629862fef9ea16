#pragma once

#include "engine/core/Reflect.h"
#include "game/units/BulletConfig.h"

namespace game {

// A lobbed shot as designers set it: speed and damage, and how high the arc goes. A lobbing
// weapon gives every shot a copy of its own configuration taken when the shot leaves, so a
// change made through one grenade stays with that grenade.
struct BallisticBulletConfig : BulletConfig {
    // Metres the arc's control point lies above the launch point: the arc's top is half of it.
    float FlyHeight = 2.0f;

    void Reflect(engine::Reflector& r) {
        BulletConfig::Reflect(r);
        r.Field("flyHeight", FlyHeight);
    }
};

} // namespace game
