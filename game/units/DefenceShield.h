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

class BaseProjectile;
class Unit;

// The barrier the defence behaviours put in front of a unit: every projectile that enters its
// trigger volume, of either side, is destroyed, with a small burst where the shield stands.
class DefenceShield : public engine::Component {
public:
    DefenceShield() = default;
    DefenceShield(const DefenceShield& other); // no owner, no effect made yet

    void Init(Unit* owner);
    Unit* owner() const { return _owner.get(); }
    // Destroys the projectile with the shield's burst, once. A projectile that meets a shield
    // calls it too, since the hooks of the two sides come in either order and the first one may
    // already have switched the other's collider off.
    void RemoveProjectile(BaseProjectile& projectile);
    // The owner's raised shield that a shot moving from `from` to `to` (a box of half-size
    // `extents` around its path) passes through, or null. Within one physics step a fast shot
    // can cross a shield and reach the unit behind it, and the unit's contact may come first:
    // the shot is still the shield's.
    static DefenceShield* OnThePath(const Unit& owner, const glm::vec3& from, const glm::vec3& to,
                                    const glm::vec3& extents);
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
