/*
 * Runs a countdown in fixed steps that swaps the figure between its own and red materials, then
 * hurts the units around it and removes its owner. EnterState prepares both material sets,
 * UpdateState advances the time and picks the set, and Explode runs once when the time is up.
 * Leaving the state, or dying in it, puts the original materials back.
 */
#include "game/units/ExplosionState.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ColorPalette.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/units/DamageInfo.h"
#include "game/units/Health.h"
#include "game/units/ModelController.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"

#include <cmath>

namespace game {

namespace {

// The palette's name for the blink's red, pure red without a palette.
constexpr const char* ALARM_COLOR = "Alarm";

void PutBack(engine::Renderer* renderer,
             const std::vector<std::shared_ptr<engine::Material>>& materials) {
    // An empty list means that no materials were collected, so the renderer keeps what it has.
    if (renderer && !materials.empty()) {
        renderer->SetSharedMaterials(materials);
    }
}

} // namespace

void ExplosionState::Reflect(engine::Reflector& r) {
    State::Reflect(r);
    r.Field("timeForExplosion", _timeForExplosion);
    r.Field("explosionRadius", _explosionRadius);
    r.Field("minTimeForTick", _minTimeForTick);
    r.Field("maxTimeForTick", _maxTimeForTick);
    r.Field("explosionFx", _explosionFx);
}

// The whole figure blinks: every material slot gets a red copy of its own material.
void ExplosionState::EnterState(Unit& owner) {
    if (ModelController* model = owner.modelController()) {
        model->Disarm();
    }
    _renderer = owner.GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (engine::Renderer* renderer = _renderer.get()) {
        _defaultMaterials = renderer->sharedMaterials();
        _alarmMaterials.clear();
        const engine::Color red =
            engine::ColorPalette::GetOr(ALARM_COLOR, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
        for (const std::shared_ptr<engine::Material>& material : _defaultMaterials) {
            // Copying the material keeps the red off the shared original, which other figures may
            // be using; an empty slot gets a new one so that the slots still line up.
            auto alarm = material ? std::make_shared<engine::Material>(*material)
                                  : std::make_shared<engine::Material>();
            alarm->SetColor(red);
            _alarmMaterials.push_back(std::move(alarm));
        }
    }
    // A unit that dies during the countdown lies in its own colours.
    owner.OnDie().Add(this, [renderer = _renderer, materials = _defaultMaterials] {
        // The handler holds its own copies of the reference and the list; the state's address
        // serves only as the key by which ExitState removes it.
        PutBack(renderer.get(), materials);
    });
}

void ExplosionState::ExitState(Unit& owner) {
    owner.OnDie().Remove(this);
    PutBack(_renderer.get(), _defaultMaterials);
    _alarmShown = false;
}

float ExplosionState::BlinkPeriod(float time) const {
    // At time 0 there is nothing to divide by, and 1 is where larger fractions are clamped anyway.
    const float fraction = time > 0.0f ? _timeForExplosion / time : 1.0f;
    // With the default settings, 1.25 seconds gives a fraction of 0.8 and a period of 0.5 - 0.45 *
    // 0.8 = 0.14 seconds.
    const float period = engine::Mathf::Lerp(_minTimeForTick, _maxTimeForTick, fraction);
    return period > MIN_TICK ? period : MIN_TICK; // also when the settings give no number
}

// The count is tested for oddness as a float: a long countdown never overflows an integer.
bool ExplosionState::AlarmShown(float time) const {
    // With a period of 0.05, 0.52 seconds gives 10.4, rounded to 10, and shows the own colours;
    // 0.56 gives 11.2, rounded to 11, and shows red.
    const float count = engine::Mathf::Round(time / BlinkPeriod(time));
    return std::fmod(count, 2.0f) != 0.0f;
}

void ExplosionState::UpdateState(Unit& owner) {
    if (!owner.IsAlive() || _isExploded) {
        return;
    }
    _currentTimeInState += engine::Time::fixedDeltaTime();
    ShowAlarm(AlarmShown(_currentTimeInState));
    if (_currentTimeInState >= _timeForExplosion) {
        Explode(owner);
    }
}

void ExplosionState::ShowAlarm(bool alarm) {
    // Materials are set only when the colour changes, not on every fixed step.
    if (alarm == _alarmShown) {
        return;
    }
    _alarmShown = alarm;
    PutBack(_renderer.get(), alarm ? _alarmMaterials : _defaultMaterials);
}

// Units killed earlier in the walk (the blast's own victims) are skipped at their turn.
void ExplosionState::Explode(Unit& owner) {
    const glm::vec3 centre = owner.GetPosition();
    engine::World& world = owner.world();
    for (Unit* unit : TargetLocator::Of(world).GetUnitsInRadius(centre, _explosionRadius)) {
        Health* health = unit->health();
        if (health == nullptr || !unit->IsAlive()) {
            continue;
        }
        // The hit is sized by the victim's own maximum, cut to whole points: a maximum of 10.5
        // makes a hit of 10. There is no shooter to name.
        unit->TakeDamage(DamageInfo(nullptr, std::trunc(health->maxHP()), true));
    }
    if (_explosionFx) {
        engine::GameObject* effect = engine::Assets::Instantiate(*_explosionFx, nullptr, centre,
                                                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>(true);
        if (particles) {
            particles->Play();
        }
        // The last particle may be born at the very end of the duration, so its lifetime is added
        // before the object goes.
        engine::Destroy(*effect, particles ? particles->duration + particles->startLifetime
                                           : EFFECT_FALLBACK_LIFETIME);
    }
    _isExploded = true;
    // The owner's own hit in the walk need not have killed it, as a defence or the cut fraction
    // can leave it hit points.
    if (Health* health = owner.health()) {
        health->Kill();
    }
    owner.gameObject().SetActive(false);
}

} // namespace game
