#include "game/ui/screens/BossWindow.h"

#include "engine/core/Reflect.h"
#include "game/units/Health.h"
#include "game/units/Unit.h"

namespace game {

void BossWindow::Reflect(engine::Reflector& r) {
    r.Field("filling", _filling);
}

void BossWindow::SetHealth(Unit* boss) {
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
    if (engine::Image* filling = _filling.get()) {
        filling->SetFillAmount(health ? health->percent() : 1.0f);
    }
}

// A blocked hit reports 0; the bar shows the hit points the boss has.
void BossWindow::OnDamage(float fraction) {
    if (engine::Image* filling = _filling.get()) {
        filling->SetFillAmount(_health ? _health->percent() : fraction);
    }
}

void BossWindow::OnBossDie() {
    Unsubscribe();
    Close();
}

void BossWindow::Unsubscribe() {
    if (Unit* boss = _boss.get()) {
        boss->OnDie().Remove(this, &BossWindow::OnBossDie);
    }
    if (Health* health = _health.get()) {
        health->OnDamage.Remove(this, &BossWindow::OnDamage);
    }
}

void BossWindow::OnDestroy() {
    Unsubscribe();
}

} // namespace game
