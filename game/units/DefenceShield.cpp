/*
 * Removes projectiles that enter the shield's trigger or are handed to RemoveProjectile, which
 * plays the burst, counts and logs the shot and destroys it. OnThePath is the swept counterpart:
 * it only answers which raised shield a movement crosses, and the caller has to act on the result.
 */
#include "game/units/DefenceShield.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/units/BaseProjectile.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {

// Whether the segment from `from` to `to` meets the box (slab by slab).
bool SegmentMeetsBox(const glm::vec3& from, const glm::vec3& to, const engine::Bounds& box) {
    const glm::vec3 lo = box.min();
    const glm::vec3 hi = box.max();
    // The shares of the movement at which it enters and leaves the box; starting from 0 and 1
    // rules out boxes behind the start or past the end.
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = from[axis];
        const float along = to[axis] - start;
        // Without movement on this axis there is nothing to divide by: the start must already lie
        // between the two faces.
        if (along == 0.0f) {
            if (start < lo[axis] || start > hi[axis]) {
                return false;
            }
            continue;
        }
        // Going from 0 to 10 against faces at 4 and 6 gives 0.4 and 0.6; going back from 10 to 0
        // gives 0.6 and 0.4, hence the swap.
        float t0 = (lo[axis] - start) / along;
        float t1 = (hi[axis] - start) / along;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

} // namespace

DefenceShield::DefenceShield(const DefenceShield& other)
    : engine::Component(other), _destroyVfxTemplate(other._destroyVfxTemplate),
      _vfxSpawnPosition(other._vfxSpawnPosition) {}

void DefenceShield::Reflect(engine::Reflector& r) {
    r.Field("destroyVfxTemplate", _destroyVfxTemplate);
    r.Field("vfxSpawnPosition", _vfxSpawnPosition);
}

void DefenceShield::Init(Unit* owner) {
    _owner = owner;
}

void DefenceShield::OnTriggerEnter(engine::Collider& other) {
    if (auto* projectile = other.GetComponentInParent<BaseProjectile>(true)) {
        RemoveProjectile(*projectile);
    }
}

void DefenceShield::RemoveProjectile(BaseProjectile& projectile) {
    if (projectile.isRemoved()) {
        return;
    }
    // Marked first, so that a second call for the same shot returns above. The object is destroyed
    // last because the log still reads its shooter.
    projectile.MarkRemoved();
    PlayDestroyEffect();
    ++_destroyedCount;
    const Unit* shooter = projectile.shootInfo().Shooter.get();
    const Unit* owner = _owner.get();
    Log::Info("Shield stopped a bullet from \"" + (shooter ? shooter->name() : "a gone shooter") +
              "\" in front of \"" + (owner ? owner->name() : "nobody") + "\"");
    engine::Destroy(projectile.gameObject());
}

DefenceShield* DefenceShield::OnThePath(const Unit& owner, const glm::vec3& from,
                                        const glm::vec3& to, const glm::vec3& extents) {
    for (DefenceShield* shield : owner.GetComponentsInChildren<DefenceShield>()) {
        auto* collider = shield->GetComponent<engine::Collider>();
        if (!collider || !collider->isActiveAndEnabled()) {
            continue;
        }
        engine::Bounds box = collider->bounds();
        // Growing a local copy of the box by the shot's half-size lets the shot be tested as a
        // point: half-sizes of 0.1 and 0.2 on an axis meet within 0.3.
        box.extents += extents;
        if (SegmentMeetsBox(from, to, box)) {
            return shield;
        }
    }
    return nullptr;
}

void DefenceShield::PlayDestroyEffect() {
    if (engine::GameObject* made = _destroy.get()) {
        if (auto* effect = made->GetComponentInChildren<engine::ParticleSystem>(true)) {
            effect->Play();
        }
        return;
    }
    if (!_destroyVfxTemplate) {
        return;
    }
    engine::GameObject* effect = engine::Assets::Instantiate(*_destroyVfxTemplate, &gameObject());
    // The offset is added along the world axes, so turning the shield does not turn it.
    effect->transform().SetPosition(transform().position() + _vfxSpawnPosition);
    _destroy = effect;
}

} // namespace game
