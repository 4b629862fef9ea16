/*
 * Plays a particle effect where the object stands whenever the component is disabled outside a
 * teardown. The first showing instantiates the effect and keeps it in _destroyVFX; later ones move
 * that same instance and play it again.
 */
#include "game/weapons/ParticleDestroyInstance.h"

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "game/util/Log.h"

#include <exception>

namespace game {

// The effect instance and the quit flag are left at their defaults, so two copies never move the
// same puff.
ParticleDestroyInstance::ParticleDestroyInstance(const ParticleDestroyInstance& other)
    : engine::Component(other), _particleTemplate(other._particleTemplate) {}

void ParticleDestroyInstance::Reflect(engine::Reflector& r) {
    r.Field("particleTemplate", _particleTemplate);
}

void ParticleDestroyInstance::OnApplicationQuit() {
    _gameQuit = true;
}

void ParticleDestroyInstance::OnDisable() {
    // Disabling also happens while things are being taken down, when a new object must not be
    // made.
    if (_gameQuit || engine::Application::isQuitting() || world().isShutDown() ||
        !_particleTemplate) {
        return;
    }
    engine::Transform* parentTransform = transform().parent();
    engine::GameObject* parent = parentTransform ? &parentTransform->gameObject() : nullptr;
    if (parent != nullptr && parent->isBeingDestroyed()) {
        return;
    }
    const glm::vec3 position = transform().position();
    // glm takes w first, so this is the identity: the puff ignores the object's own rotation.
    const glm::quat still(1.0f, 0.0f, 0.0f, 0.0f);
    if (!_destroyVFX) {
        try {
            _destroyVFX = engine::Assets::Instantiate(*_particleTemplate, parent, position, still);
        } catch (const std::exception& e) {
            // _destroyVFX stays empty after a failure, so the next switch off tries again.
            Log::Error("ParticleDestroyInstance on \"" + gameObject().path() + "\": effect \"" +
                       _particleTemplate.path() + "\" was not made: " + e.what());
            return;
        }
    }
    engine::GameObject* puff = _destroyVFX.get();
    if (puff == nullptr) {
        return;
    }
    // A reused puff still stands where it was last shown.
    puff->transform().SetPositionAndRotation(position, still);
    if (auto* particles = puff->GetComponent<engine::ParticleSystem>()) {
        particles->Play();
    }
}

} // namespace game
