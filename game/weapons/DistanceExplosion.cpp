#include "game/weapons/DistanceExplosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/services/AudioManager.h"
#include "game/units/BaseWeapon.h"
#include "game/units/DamageInfo.h"
#include "game/units/Health.h"
#include "game/units/ITarget.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace game {

namespace {

const engine::Color ALARM_RED(1.0f, 0.0f, 0.0f, 1.0f);

} // namespace

void DistanceExplosion::Reflect(engine::Reflector& r) {
    r.Field("distanceToAlarm", _distanceToAlarm);
    r.Field("distanceToExplosion", _distanceToExplosion);
    r.Field("explosion", _explosion);
}

void DistanceExplosion::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

void DistanceExplosion::Awake() {
    _owner = GetComponent<Unit>();
    _renderer = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
}

// The figure's renderer makes its materials when it wakes, after this object, so they are read
// here. The alarm copies every slot, the glowing parts too, so the whole body blinks.
void DistanceExplosion::Start() {
    if (!_renderer) {
        return;
    }
    _defaultMaterials = _renderer->sharedMaterials();
    _alarmMaterials.clear();
    for (const auto& own : _defaultMaterials) {
        auto red =
            own ? std::make_shared<engine::Material>(*own) : std::make_shared<engine::Material>();
        red->SetColor(ALARM_RED);
        red->SetColor("_EmissionColor", engine::Color(0.5f, 0.0f, 0.0f, 1.0f));
        _alarmMaterials.push_back(std::move(red));
    }
}

Unit* DistanceExplosion::FindPlayer() {
    if (!_player) {
        if (TargetLocator* registry = TargetLocator::Find(world())) {
            _player = registry->GetPlayer();
        }
    }
    return _player.get();
}

void DistanceExplosion::Update() {
    Unit* owner = _owner.get();
    if (owner == nullptr || !owner->IsAlive()) {
        return;
    }
    BaseWeapon* weapon = owner->weapon();
    const ITarget* target = weapon ? weapon->target() : nullptr;
    if (target == nullptr) {
        return;
    }
    _distance = glm::distance(target->GetPosition(), owner->GetPosition());
    if (_distance <= _distanceToExplosion) {
        Explode();
    } else if (_distance <= _distanceToAlarm && !_alarmRunning) {
        _alarmRunning = true;
        StartRoutine(Alarm());
    }
}

// The owner dies first, so that nothing it does in dying can set the blast off again.
void DistanceExplosion::Explode() {
    Unit* owner = _owner.get();
    owner->health()->Kill();
    if (Unit* player = FindPlayer()) {
        if (Health* health = player->health()) {
            health->ApplyDamage(DamageInfo(owner, BLAST_DAMAGE, false));
        }
    }
    if (engine::ParticleSystem* blast = _explosion.get()) {
        blast->Play();
    }
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play(EXPLOSION_SOUND);
    }
}

// The figure's own colours come back whenever the blinking ends, so a body is never left red.
engine::Routine DistanceExplosion::Alarm() {
    while (true) {
        Unit* owner = _owner.get();
        Unit* player = FindPlayer();
        if (owner == nullptr || !owner->IsAlive() || player == nullptr || !player->IsAlive()) {
            break;
        }
        ShowAlarm(!_showingAlarm);
        // A distance that is no number blinks at the fastest pace rather than never again.
        const float step = BLINK_BASE + _distance * BLINK_PER_METRE;
        co_await engine::Seconds{std::isfinite(step) && step > 0.0f ? step : BLINK_BASE};
    }
    ShowAlarm(false);
    _alarmRunning = false;
}

void DistanceExplosion::OnDisable() {
    ShowAlarm(false);
    _alarmRunning = false; // its routine stops with the object
}

void DistanceExplosion::ShowAlarm(bool on) {
    _showingAlarm = on;
    if (engine::SkinnedMeshRenderer* renderer = _renderer.get()) {
        renderer->SetSharedMaterials(on ? _alarmMaterials : _defaultMaterials);
    }
}

} // namespace game
