#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
}

namespace game {

// A nitro bottle spinning over the track: the first unit to run into it picks it up (the sound
// "Nitro" and its burst effect, kept for VFX_LIFETIME) and it is gone. It only shows the pickup:
// the run's speed is the movement's, which a pickup does not change.
class Nitro : public engine::Component {
public:
    static constexpr const char* SOUND = "Nitro";
    static constexpr float VFX_LIFETIME = 2.0f;

    Nitro() = default;
    // A copy has the designer settings only.
    Nitro(const Nitro& other);

    bool isTaken() const { return _taken; }
    float rotateSpeed() const { return _rotateSpeed; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Spin();

    // Designer settings.
    float _rotateSpeed = 3.0f; // degrees a frame about its own forward axis, whatever the frame
    engine::AssetRef<engine::Template> _vfx;

    bool _taken = false; // two units in one step take it once
};

} // namespace game
