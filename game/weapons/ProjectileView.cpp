/*
 * Spawns the muzzle flash in Start and a hit effect when the projectile reports what it struck.
 * The effects are made without a parent, so they outlast the projectile's object, and
 * DestroyAfterItsEffect gives each its own removal time. The three hit methods differ only in the
 * template they pass to Spawn.
 */
#include "game/weapons/ProjectileView.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

void ProjectileView::Reflect(engine::Reflector& r) {
    r.Field("hitOffset", _hitOffset);
    r.Field("useFirePointRotation", _useFirePointRotation);
    r.Field("rotationOffset", _rotationOffset);
    r.Field("hit", _hit);
    r.Field("missedHit", _missedHit);
    r.Field("dummyHit", _dummyHit);
    r.Field("flash", _flash);
}

void ProjectileView::Start() {
    if (_flash) {
        const engine::Transform& self = transform();
        engine::GameObject* flash = engine::Assets::Instantiate(
            *_flash, nullptr, self.position(), engine::Mathf::LookRotation(self.forward()));
        DestroyAfterItsEffect(*flash);
    }
    engine::Destroy(gameObject(), VIEW_LIFETIME);
}

void ProjectileView::DamageHitEffect() {
    Spawn(_hit);
}

void ProjectileView::MissedHitEffect() {
    Spawn(_missedHit);
}

void ProjectileView::DummyHitEffect() {
    Spawn(_dummyHit);
}

void ProjectileView::Spawn(const engine::AssetRef<engine::Template>& effect) {
    // A template left unset simply means that this kind of hit shows nothing.
    if (!effect) {
        return;
    }
    const engine::Transform& self = transform();
    // The surface is taken to face the shot, as no contact normal is passed in. A shot flying
    // along +z gives (0, 0, -1), and a hit offset of 0.1 puts the effect 0.1 short of the shot's
    // position.
    const glm::vec3 normal = -self.forward();
    const glm::vec3 position = self.position() + normal * _hitOffset;
    const glm::quat upAlongNormal =
        engine::Mathf::FromToRotation(glm::vec3(0.0f, 1.0f, 0.0f), normal);
    engine::GameObject* made =
        engine::Assets::Instantiate(*effect, nullptr, position, upAlongNormal);
    // The fire point rotation wins when both settings are given. The rotation offset is a world
    // rotation and is not added to the shot's own.
    if (_useFirePointRotation) {
        made->transform().SetRotation(self.rotation() * engine::Mathf::Euler(0.0f, 180.0f, 0.0f));
    } else if (_rotationOffset != glm::vec3(0.0f)) {
        made->transform().SetRotation(engine::Mathf::Euler(_rotationOffset));
    } else {
        made->transform().LookAt(self.position(), normal);
    }
    DestroyAfterItsEffect(*made);
}

void ProjectileView::DestroyAfterItsEffect(engine::GameObject& effect) {
    // Only the root and then its first child are searched. A system anywhere else leaves the
    // effect with the fallback time.
    auto* particles = effect.GetComponent<engine::ParticleSystem>();
    if (!particles && effect.childCount() > 0) {
        particles = effect.GetChild(0)->GetComponent<engine::ParticleSystem>();
    }
    engine::Destroy(effect, particles ? particles->duration : EFFECT_FALLBACK_LIFETIME);
}

} // namespace game
