#include "game/weapons/ExplosiveBarrel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/units/Health.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"
#include "game/weapons/OneShotEffect.h"

#include <vector>

namespace game {

void ExplosiveBarrel::Reflect(engine::Reflector& r) {
    r.Field("explosionRadius", _explosionRadius);
    r.Field("explosionFx", _explosionFx);
    r.Field("isExploded", _isExploded);
}

void ExplosiveBarrel::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (!_isExploded) {
        Explosion();
    }
}

// Marked first, so that a death it causes which comes back to this barrel (another trap's
// trigger, a hook) cannot blow it a second time. The units are held weakly: one killed may take
// others with it.
void ExplosiveBarrel::Explosion() {
    if (_isExploded) {
        return;
    }
    _isExploded = true;
    const glm::vec3 position = transform().position();
    if (TargetLocator* registry = TargetLocator::Find(world())) {
        std::vector<engine::Ref<Unit>> caught;
        for (Unit* unit : registry->GetUnitsInRadius(position, _explosionRadius)) {
            caught.emplace_back(unit);
        }
        for (const engine::Ref<Unit>& unit : caught) {
            if (unit && unit->IsAlive()) {
                unit->health()->Kill();
            }
        }
    }
    if (_explosionFx) {
        // Beside the barrel, which goes out: the blast stays with the level that holds it.
        engine::Transform* parent = transform().parent();
        OneShotEffect::Spawn(*_explosionFx, parent ? &parent->gameObject() : nullptr, position,
                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    gameObject().SetActive(false);
}

} // namespace game
