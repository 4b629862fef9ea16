/*
 * Builds an effect from its template, starts the particle system on its root and schedules its
 * removal in the same call, so the caller has nothing to clean up. A build that throws is logged
 * and comes back as null.
 */
#include "game/weapons/OneShotEffect.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "game/util/Log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace game {

namespace {

// The time the slowest system of the effect needs to emit and let its last particles die.
float PlayTime(const engine::GameObject& effect) {
    // Stays negative when no system is found, which tells an effect without particles from one
    // whose times add up to 0. A delay of 0.5, a duration of 1 and a lifetime of 0.8 give 2.3 s.
    float longest = -1.0f;
    for (const engine::ParticleSystem* system :
         effect.GetComponentsInChildren<engine::ParticleSystem>(true)) {
        longest = std::max(longest, system->startDelay + system->duration + system->startLifetime);
    }
    return longest >= 0.0f ? longest : OneShotEffect::FALLBACK_LIFETIME;
}

} // namespace

engine::GameObject* OneShotEffect::Spawn(const engine::Template& effect, engine::GameObject* parent,
                                         const glm::vec3& position, const glm::quat& rotation,
                                         float lifetime) {
    engine::GameObject* made = nullptr;
    try {
        made = engine::Assets::Instantiate(effect, parent, position, rotation);
    } catch (const std::exception& e) {
        Log::Error("Effect \"" + effect.path() + "\" was not made: " + e.what());
        return nullptr;
    }
    if (made == nullptr) {
        return nullptr;
    }
    if (auto* particles = made->GetComponent<engine::ParticleSystem>()) {
        particles->Play();
    }
    // A lifetime of 0 counts as given; a negative one is replaced by the measured play time.
    engine::Destroy(*made, lifetime >= 0.0f ? lifetime : PlayTime(*made));
    return made;
}

} // namespace game
