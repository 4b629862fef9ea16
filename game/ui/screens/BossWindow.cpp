/*
 * Shows a boss's health as a bar that shakes and drains with each hit. SetHealth binds the window
 * to one boss and its health; damage then restarts the shake and the fill routine, and the boss's
 * death unsubscribes and closes the window.
 */
#include "game/ui/screens/BossWindow.h"

#include "engine/core/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/units/Health.h"
#include "game/units/Unit.h"
#include "game/util/Tween.h"

#include <glm/common.hpp>

namespace game {

void BossWindow::Reflect(engine::Reflector& r) {
    r.Field("healthBar", _healthBar);
    r.Field("filling", _filling);
}

void BossWindow::SetHealth(Unit* boss) {
    // Must come before the references change, as it uses them to find the old boss and health.
    Unsubscribe();
    _boss = boss ? engine::Ref<Unit>(boss) : engine::Ref<Unit>();
    Health* health = boss ? boss->health() : nullptr;
    _health = health ? engine::Ref<Health>(health) : engine::Ref<Health>();
    if (boss) {
        boss->OnDie().Add(this, &BossWindow::OnBossDie);
    }
    if (health) {
        health->OnDamage.Add(this, &BossWindow::OnDamage);
    }
    StopShake();
    if (_fillRoutine) {
        StopRoutine(_fillRoutine);
    }
    if (engine::Image* filling = _filling.get()) {
        // A new boss's bar is set at once, without animation; with no health to read it shows
        // full.
        filling->SetFillAmount(health ? health->percent() : 1.0f);
    }
}

bool BossWindow::isShaking() const {
    return _shake && _shake->isActive() && !_shake->isComplete();
}

// A blocked hit reports 0, but the bar shows the hit points the boss has. A shake still running
// is finished first, so that the bar always swings about its own place.
void BossWindow::OnDamage(float fraction) {
    // The event's own number serves only when the health is gone.
    const float left = _health ? _health->percent() : fraction;
    StopShake();
    if (engine::Transform* bar = _healthBar.get()) {
        _shake = engine::Tweens::ShakePosition(*bar, SHAKE_TIME, SHAKE_STRENGTH, SHAKE_VIBRATO,
                                               SHAKE_RANDOMNESS, false, true);
    }
    // An inactive window runs no fill animation, so the bar jumps straight to the result.
    if (!gameObject().activeInHierarchy()) {
        if (engine::Image* filling = _filling.get()) {
            filling->SetFillAmount(left);
        }
        return;
    }
    if (_fillRoutine) {
        StopRoutine(_fillRoutine);
    }
    _fillRoutine = StartRoutine(FillTo(left));
}

engine::Routine BossWindow::FillTo(float amount) {
    engine::Image* filling = _filling.get();
    // Starts from what is shown, not from the last target: a hit to 0.6 while the bar passes 0.9
    // drains on from 0.9, with 0.75 at t = 0.5.
    const float from = filling ? filling->fillAmount() : amount;
    co_await Tween::Animate(FILL_TIME, [this, from, amount](float t) {
        // Looked up again at each step, as the image may go during the animation.
        if (engine::Image* image = _filling.get()) {
            image->SetFillAmount(glm::mix(from, amount, t));
        }
    });
}

void BossWindow::StopShake() {
    if (_shake && _shake->isActive()) {
        _shake->Kill(true); // to its end, where the bar began
    }
    _shake.reset();
}

void BossWindow::OnBossDie() {
    Unsubscribe();
    Close();
}

void BossWindow::OnHided() {
    StopShake();
}

void BossWindow::Unsubscribe() {
    // Boss and health are checked apart, since either may be missing.
    if (Unit* boss = _boss.get()) {
        boss->OnDie().Remove(this, &BossWindow::OnBossDie);
    }
    if (Health* health = _health.get()) {
        health->OnDamage.Remove(this, &BossWindow::OnDamage);
    }
}

void BossWindow::OnDestroy() {
    StopShake();
    Unsubscribe();
}

} // namespace game
