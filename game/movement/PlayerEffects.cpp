#include "game/movement/PlayerEffects.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace game {

void PlayerEffects::Reflect(engine::Reflector& r) {
    r.Field("changeEffect", _changeEffect);
    r.Field("explotionEffect", _explotionEffect);
}

void PlayerEffects::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

void PlayerEffects::PlayChangeVFX() {
    if (engine::ParticleSystem* effect = _changeEffect.get()) {
        effect->Play();
    }
}

// Set as a local position under the effect's parent, so that the blast rides with the agent
// from the point where it was shown.
void PlayerEffects::PlayExplotionEffectOnPosition(const glm::vec3& position) {
    engine::ParticleSystem* effect = _explotionEffect.get();
    if (!effect) {
        return;
    }
    engine::Transform& place = effect->transform();
    const engine::Transform* parent = place.parent();
    place.SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    effect->Play();
}

} // namespace game
