/*
 * Each tick steps along the current forward by speed times frame time: at speed 20, 0.05 seconds
 * gives 1 metre.
 */
#include "game/weapons/ForwardProjectileMovement.h"

#include "engine/core/Reflect.h"

namespace game {

void ForwardProjectileMovement::Reflect(engine::Reflector& r) {
    r.Field("speed", Speed);
}

void ForwardProjectileMovement::TickUpdate(float deltaTime) {
    engine::Transform& self = transform();
    self.SetPosition(self.position() + self.forward() * (Speed * deltaTime));
}

} // namespace game
