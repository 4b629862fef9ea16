/*
 * Switches a group of particle systems on and off as one, passing over empty references.
 */
#include "game/movement/NitroEffect.h"

#include "engine/assets/ObjectRef.h"
#include "engine/core/Reflect.h"

namespace game {

void NitroEffect::Play() {
    for (const auto& effect : _effects) {
        if (engine::ParticleSystem* system = effect.get()) {
            system->Play();
        }
    }
}

void NitroEffect::Stop() {
    for (const auto& effect : _effects) {
        if (engine::ParticleSystem* system = effect.get()) {
            system->Stop();
        }
    }
}

void NitroEffect::Reflect(engine::Reflector& r) {
    r.Field("container", _container);
    r.Field("effects", _effects);
}

// The copied references must be moved over to the clone's own objects through the map, otherwise
// its Play and Stop would act on the original's particles.
void NitroEffect::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

} // namespace game
