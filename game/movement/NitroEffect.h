#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

#include <vector>

namespace game {

// The nitro balloon's burst of a vehicle model: a holder object and the particle effects that
// make it, played and stopped together (the figure's design effects switch it).
class NitroEffect : public engine::Component {
public:
    void Play(); // every effect, from the start
    void Stop(); // every effect lets its particles play out

    engine::GameObject* container() const { return _container.get(); }

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::ObjectRef<engine::GameObject> _container;
    std::vector<engine::ObjectRef<engine::ParticleSystem>> _effects;
};

} // namespace game
