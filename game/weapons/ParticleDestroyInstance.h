#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A puff where an object was when it is switched off (a smashed crate's shell, a pickup taken):
// the effect is made once beside the object, under its parent, and played again at each switch
// off. Nothing is shown when the game quits, when the whole world is being taken down, or when
// the object's parent is going as well (a level unloaded): the puff would have nowhere to be.
class ParticleDestroyInstance : public engine::Component {
public:
    ParticleDestroyInstance() = default;
    // A copy has the template and makes an effect of its own.
    ParticleDestroyInstance(const ParticleDestroyInstance& other);

    engine::GameObject* effect() const { return _destroyVFX.get(); } // null until first shown

    void OnDisable() override;
    void OnApplicationQuit() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::AssetRef<engine::Template> _particleTemplate;
    engine::Ref<engine::GameObject> _destroyVFX;
    bool _gameQuit = false;
};

} // namespace game
