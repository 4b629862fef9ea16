/*
 * Runs a timed shooting round on top of the base finish. StartAction resets the bullets and the
 * shot clock, subscribes to the aim window and starts the closing timer. Each hold event then
 * picks a dummy and may fire through Shoot, which applies the damage directly. EndAction stops the
 * timer, lets go of the windows and closes them before the base raises OnEnd.
 */
#include "game/finish/FinishRushShooting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/finish/IFinishStage.h"
#include "game/units/BaseProjectile.h"
#include "game/units/BaseWeapon.h"
#include "game/units/Dummy.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

FinishRushShooting::FinishRushShooting(const FinishRushShooting& other)
    : Finish(other), _shootDelay(other._shootDelay), _bulletSpeed(other._bulletSpeed),
      _jumpTime(other._jumpTime), _bullets(other._bullets) {}

void FinishRushShooting::Reflect(engine::Reflector& r) {
    Finish::Reflect(r);
    r.Field("shootDelay", _shootDelay);
    r.Field("bulletSpeed", _bulletSpeed);
    r.Field("jumpTime", _jumpTime);
    r.Field("bullets", _bullets);
}

void FinishRushShooting::Init() {
    Finish::Init();
    // Emptied first, so that a repeated Init does not list the dummies twice.
    _dummies.clear();
    if (engine::Transform* targets = enemiesTransform()) {
        for (Dummy* dummy : targets->gameObject().GetComponentsInChildren<Dummy>()) {
            _dummies.emplace_back(dummy);
        }
    }
}

void FinishRushShooting::StartAction(Unit& player) {
    // The base ignores a second start but cannot tell this method so; without its own check the
    // bullets would be refilled and a second timer started.
    if (isActing()) {
        return;
    }
    Finish::StartAction(player);
    // Counting from the start makes the first shot wait a full shoot delay too.
    _lastShootTime = engine::Time::time();
    _currentBullets = std::max(_bullets, 0);
    if (IFinishStage* stage = Finish::stage()) {
        _aimWindow = WindowRef<IAimWindow>(stage->GetAimWindow());
        if (IAimWindow* aim = _aimWindow.get()) {
            // Removing before adding keeps a single subscription, as a double one would call
            // OnAimHold twice per event.
            aim->OnHold().Remove(this, &FinishRushShooting::OnAimHold);
            aim->OnHold().Add(this, &FinishRushShooting::OnAimHold);
            aim->SetGesture(IAimWindow::Gesture::Hold);
            stage->ShowAimWindow();
        }
        _bulletsWindow = WindowRef<IBulletsWindow>(stage->GetBulletsWindow());
        if (IBulletsWindow* bullets = _bulletsWindow.get()) {
            bullets->Load(_currentBullets);
            stage->ShowBulletsWindow();
        }
    }
    // The time runs from the start of the action, so the jump itself uses up part of it.
    _closeDelay = StartRoutine(CloseAfter(_jumpTime));
}

engine::Routine FinishRushShooting::CloseAfter(float seconds) {
    co_await engine::Seconds{seconds};
    EndAction();
}

void FinishRushShooting::EndAction() {
    if (!isActing()) {
        return;
    }
    StopRoutine(_closeDelay);
    LeaveAimWindow();
    if (IFinishStage* stage = Finish::stage()) {
        stage->CloseAimWindow();
        stage->CloseBulletsWindow();
    }
    _bulletsWindow.reset();
    // The base comes last because it clears the acting flag and raises OnEnd; listeners then find
    // the windows already closed.
    Finish::EndAction();
}

void FinishRushShooting::OnAimHold(float value) {
    if (!isActing()) {
        return;
    }
    // Dummies that are gone or dead are skipped, so the aim passes to the next in the list once
    // one falls.
    const auto standing = std::find_if(_dummies.begin(), _dummies.end(),
                                       [](const auto& dummy) { return dummy && dummy->IsAlive(); });
    if (standing != _dummies.end()) {
        // The sign of the value only tells the side: -0.3 and 0.3 both give 0.7 damage. Values
        // beyond 1 either way are capped and give 0, never negative damage.
        Shoot(**standing, 1.0f - std::min(std::abs(value), 1.0f));
    }
}

void FinishRushShooting::Shoot(Dummy& dummy, float damage) {
    const double now = engine::Time::time();
    // The pause counts a remainder under 1e-5 s as over, as the weapons' pause does.
    if (_currentBullets <= 0 || now - _lastShootTime < double(_shootDelay) - 1e-5) {
        return;
    }
    _lastShootTime = now;
    Unit* agent = player();
    if (BaseWeapon* weapon = agent ? agent->weapon() : nullptr) {
        weapon->SetTarget(&dummy);
        // The weapon's own pause is cleared because the shoot delay checked above sets the pace
        // here.
        weapon->ResetDelay();
        if (weapon->Shoot() == ShootResult::Success) {
            if (BaseProjectile* shot = weapon->LastProjectile()) {
                // The damage is dealt below, so the projectile carries none and cannot hurt the
                // dummy a second time.
                shot->SetDamage(0.0f);
                shot->SetSpeed(_bulletSpeed);
                shot->SetLifetime(SHOT_LIFETIME);
            }
        }
    }
    Log::Info("Finish: shot at \"" + dummy.gameObject().name() + "\" for " +
              std::to_string(damage));
    // Applied whether or not the weapon fired, so an agent without a weapon still scores. A shot
    // worth 0 damage uses up a bullet as well.
    dummy.Damage(damage);
    if (IAimWindow* aim = _aimWindow.get()) {
        aim->SpawnDecal();
    }
    --_currentBullets;
    if (IBulletsWindow* bullets = _bulletsWindow.get()) {
        bullets->UpdateState(_currentBullets);
    }
}

void FinishRushShooting::LeaveAimWindow() {
    if (IAimWindow* aim = _aimWindow.get()) {
        aim->OnHold().Remove(this, &FinishRushShooting::OnAimHold);
    }
    _aimWindow.reset();
}

// The windows outlive a finish torn down with its level: they must not call into it.
void FinishRushShooting::OnDestroy() {
    LeaveAimWindow();
}

} // namespace game
