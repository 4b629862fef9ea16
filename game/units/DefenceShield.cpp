#include "game/units/DefenceShield.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/units/BaseProjectile.h"
#include "game/units/Unit.h"

namespace game {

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
    auto* projectile = other.GetComponentInParent<BaseProjectile>(true);
    if (!projectile || projectile->gameObject().isMarkedForDestroy()) {
        return;
    }
    PlayDestroyEffect();
    ++_destroyedCount;
    engine::Destroy(projectile->gameObject());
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
    effect->transform().SetPosition(transform().position() + _vfxSpawnPosition);
    _destroy = effect;
}

} // namespace game
