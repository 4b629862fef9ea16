#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game {

class Unit;

// The barrier the defence behaviours put in front of a unit: every projectile that enters its
// trigger volume, of either side, is destroyed, with a small burst where the shield stands.
class DefenceShield : public engine::Component {
public:
    DefenceShield() = default;
    DefenceShield(const DefenceShield& other); // no owner, no effect made yet

    void Init(Unit* owner);
    Unit* owner() const { return _owner.get(); }
    int destroyedCount() const { return _destroyedCount; } // projectiles removed so far

    void OnTriggerEnter(engine::Collider& other) override;
    void Reflect(engine::Reflector& r) override;

private:
    void PlayDestroyEffect();

    engine::AssetRef<engine::Template> _destroyVfxTemplate; // made on first use, then replayed
    glm::vec3 _vfxSpawnPosition{0.0f};                      // its offset from the shield
    engine::Ref<Unit> _owner;
    engine::Ref<engine::GameObject> _destroy; // the effect's object once made
    int _destroyedCount = 0;
};

} // namespace game
