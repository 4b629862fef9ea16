#pragma once

#include "engine/core/Reflect.h"

namespace game {

// A weapon's shot as designers set it. A straight weapon shares one configuration with every
// projectile it fires, so a change made through a projectile (the finish shooting raises a
// shot's damage) holds for the weapon's later shots too.
struct BulletConfig {
    float Speed = 20.0f; // metres a second
    float Damage = 1.0f;

    void SetDamage(float damage) { Damage = damage; }
    void Reflect(engine::Reflector& r) {
        r.Field("speed", Speed);
        r.Field("damage", Damage);
    }
};

} // namespace game
