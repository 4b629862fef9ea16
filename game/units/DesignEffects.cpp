/*
 * Switches groups of particle effects through one shared helper, Play, which drives both the
 * particle system and the object that carries it. The moving group also tells the model's
 * animator, and the nitro balloon effect has its own path because it is not a plain particle
 * system. Empty references are skipped throughout, so a model may leave out effects it does not
 * have.
 */
#include "game/units/DesignEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/movement/NitroEffect.h"
#include "game/units/DesignAnimator.h"

namespace game {

void DesignEffects::Start() {
    engine::Transform& holder = transform();
    for (std::size_t i = 0; i < holder.childCount(); ++i) {
        // Only the object is switched off here; Play switches on the effect's own object, not the
        // parents above it.
        holder.GetChild(i)->gameObject().SetActive(false);
    }
}

void DesignEffects::Play(const Effects& effects, bool on) {
    for (const auto& effect : effects) {
        engine::ParticleSystem* system = effect.get();
        if (system == nullptr) {
            continue;
        }
        if (on) {
            system->gameObject().SetActive(true);
            // Asking first keeps a repeated call with the same state from restarting an effect
            // that is already running.
            if (system->isStopped()) {
                system->Play();
            }
        } else {
            if (system->isPlaying()) {
                system->Stop();
            }
            system->gameObject().SetActive(false);
        }
    }
}

void DesignEffects::PlayMovingEffects(bool on) {
    Play(_movingEffects, on);
    if (DesignAnimator* animator = _animator.get()) {
        animator->Moving(on);
    }
}

void DesignEffects::PlayRoadLandEffects(bool on) {
    Play(_roadLandEffects, on);
}

void DesignEffects::PlayNitroEffects(bool on) {
    Play(_nitroEffects, on);
}

void DesignEffects::PlayWaterContactEffects(bool on) {
    Play(_waterContactEffects, on);
}

void DesignEffects::PlayWindGroundEffects(bool on) {
    Play(_windGroundEffects, on);
}

void DesignEffects::SetWindGroundEffects(const glm::vec3& position, const glm::quat& rotation) {
    for (const auto& effect : _windGroundEffects) {
        if (engine::ParticleSystem* system = effect.get()) {
            // Only the pose changes here; whether the effects show is up to PlayWindGroundEffects.
            system->transform().SetPositionAndRotation(position, rotation);
        }
    }
}

void DesignEffects::SetNitroBallonEffectState(bool on) {
    NitroEffect* nitro = _nitroBallonEffect.get();
    if (nitro == nullptr) {
        return;
    }
    nitro->gameObject().SetActive(on);
    // Unlike the helper, this does not ask for the current state: each call with on set calls Play
    // again.
    if (on) {
        nitro->Play();
    } else {
        nitro->Stop();
    }
}

void DesignEffects::Reflect(engine::Reflector& r) {
    r.Field("movingEffects", _movingEffects);
    r.Field("roadLandEffects", _roadLandEffects);
    r.Field("waterContactEffects", _waterContactEffects);
    r.Field("nitroEffects", _nitroEffects);
    r.Field("windGroundEffects", _windGroundEffects);
    r.Field("nitroBallonEffect", _nitroBallonEffect);
    r.Field("animator", _animator);
}

void DesignEffects::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

} // namespace game
