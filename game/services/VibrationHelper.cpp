/*
 * Forwards vibration calls to the device client while the player's switch is on, and keeps
 * patterns moving through a world system that advances the client once at the end of a frame. Init
 * is not gated, so the switch can be turned on later in the run.
 */
#include "game/services/VibrationHelper.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/platform/VibrationClient.h"
#include "game/persistence/Settings.h"

namespace game {

namespace {

// Moves a running vibration pattern on with each frame's real time.
class VibrationSystem : public engine::WorldSystem {
public:
    // Unscaled time keeps a pattern at its real pace even while the game's time scale is 0.
    void OnFrameEnd() override {
        engine::VibrationClient::Advance(engine::Time::unscaledDeltaTime());
    }
};

} // namespace

void VibrationHelper::Init(engine::World& world, bool headless) {
    engine::VibrationClient::Init(headless);
    // A second Init on the same world must not add another system, or patterns would advance twice
    // a frame.
    if (world.GetSystem<VibrationSystem>() == nullptr) {
        world.AddSystem<VibrationSystem>();
    }
}

void VibrationHelper::VibratePop() {
    if (Settings::VibrationIsActive) {
        engine::VibrationClient::VibratePop();
    }
}

void VibrationHelper::Vibrate(std::span<const std::int64_t> pattern, int repeat) {
    if (Settings::VibrationIsActive) {
        engine::VibrationClient::Vibrate(pattern, repeat);
    }
}

void VibrationHelper::Cancel() {
    if (Settings::VibrationIsActive) {
        engine::VibrationClient::Cancel();
    }
}

} // namespace game
