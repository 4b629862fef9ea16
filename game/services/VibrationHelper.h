#pragma once

#include <cstdint>
#include <span>

namespace engine {
class World;
}

namespace game {

// The gate in front of the device's vibration service: each call goes through only while the
// player's vibration switch (`Settings::VibrationIsActive`) is on, otherwise nothing happens.
class VibrationHelper {
public:
    // Opens the vibration service for the run (a controller unless headless) and lets the
    // world's frames drive its patterns.
    static void Init(engine::World& world, bool headless);

    static void VibratePop();
    // pattern: alternating off and on spans in milliseconds; repeat: the index to loop back to,
    // -1 for once.
    static void Vibrate(std::span<const std::int64_t> pattern, int repeat);
    static void Cancel();
};

} // namespace game
