#pragma once

namespace game {

// What a request to fire did.
enum class ShootResult {
    Success = 0,   // a projectile left
    WaitDelay = 1, // the pause between shots was still running; nothing happened
};

} // namespace game
