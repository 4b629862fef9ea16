#pragma once

#include "game/weapons/BaseProjectileMovement.h"

namespace game {

// Straight ahead along the direction the weapon gave the projectile; nothing steers it after.
class ForwardProjectileMovement : public BaseProjectileMovement {
public:
    float Speed = 20.0f; // metres a second

    void TickUpdate(float deltaTime) override;
    void Reflect(engine::Reflector& r) override;
};

} // namespace game
