/*
 * Runs a pickup: a routine started in Start turns it frame by frame, and the first trigger contact
 * with an object carrying a Unit takes it. The sound and the effect are each optional; the pickup
 * is destroyed either way.
 */
#include "game/track/Nitro.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/services/AudioManager.h"
#include "game/units/Unit.h"

namespace game {

// Copies the designer's fields but not _taken, so a copy does not inherit the state of a pickup
// already taken.
Nitro::Nitro(const Nitro& other)
    : engine::Component(other), _rotateSpeed(other._rotateSpeed), _vfx(other._vfx) {}

void Nitro::Reflect(engine::Reflector& r) {
    r.Field("rotateSpeed", _rotateSpeed);
    r.Field("vfx", _vfx);
}

void Nitro::Start() {
    StartRoutine(Spin());
}

// Stood upright, then turned about its own axis a fixed amount every frame.
engine::Routine Nitro::Spin() {
    transform().SetRotation(engine::Mathf::Euler(90.0f, 0.0f, 0.0f));
    while (true) {
        // The step is not multiplied by frame time, so the same value turns it twice as far in a
        // second at 60 frames as at 30.
        transform().Rotate(glm::vec3(0.0f, 0.0f, 1.0f), _rotateSpeed, engine::Space::Self);
        co_await engine::NextFrame{};
    }
}

void Nitro::OnTriggerEnter(engine::Collider& other) {
    if (_taken || !other.gameObject().GetComponent<Unit>()) {
        return;
    }
    // Set before the rest, so that another contact arriving before the object is gone cannot take
    // it again.
    _taken = true;
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play(SOUND);
    }
    if (_vfx) {
        // The effect gets no parent, so it outlives the pickup destroyed below and is removed by
        // its own timer. The quaternion is written w first and means no rotation, so the pickup's
        // spin is not passed on.
        engine::GameObject* effect = engine::Assets::Instantiate(
            *_vfx, nullptr, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (effect) {
            if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
                particles->Play();
            }
            engine::Destroy(effect, VFX_LIFETIME);
        }
    }
    engine::Destroy(&gameObject());
}

} // namespace game
