/*
 * Turns the first touch by a unit into a one-time burst: the trigger handler latches a flag,
 * spawns the optional effect and switches the object off.
 */
#include "game/track/PillarLight.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/units/Unit.h"

namespace game {

void PillarLight::Reflect(engine::Reflector& r) {
    r.Field("hit", _hit);
}

void PillarLight::OnTriggerEnter(engine::Collider& other) {
    if (_burst || !other.gameObject().GetComponent<Unit>()) {
        return;
    }
    // Set before anything is spawned, so a second unit arriving in the same step is turned away
    // above.
    _burst = true;
    if (_hit) {
        const glm::quat turn = engine::Mathf::Euler(0.0f, 90.0f, 0.0f);
        // Made with no parent, so switching the pillar off below does not take the burst with it.
        engine::GameObject* effect =
            engine::Assets::Instantiate(*_hit, nullptr, other.transform().position(), turn);
        if (effect) {
            effect->transform().SetLocalScale(glm::vec3(HIT_SCALE));
            if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
                particles->Play();
            }
            engine::Destroy(effect, HIT_LIFETIME);
        }
    }
    gameObject().SetActive(false);
}

} // namespace game
