#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"

namespace engine {
struct Collision;
}

namespace game {

// A barrel that blows up when anything runs into it, when it lands after a fall, or when its
// trap is sprung: every live unit of either side within `explosionRadius` (on the road's plane)
// is killed outright, through a defence and through the fever's shield alike. The barrel is
// gone afterwards. It blows once: a trap sprung after the barrel has gone off, or a second
// knock, does nothing more.
class ExplosiveBarrel : public engine::Component {
public:
    void Explosion();
    bool isExploded() const { return _isExploded; }
    float explosionRadius() const { return _explosionRadius; }

    void OnCollisionEnter(const engine::Collision& collision) override;
    void Reflect(engine::Reflector& r) override;

private:
    float _explosionRadius = 3.0f;
    engine::AssetRef<engine::Template> _explosionFx;
    bool _isExploded = false;
};

} // namespace game
