/*
 * Ties a slider and a view object to one Health. SetUp stores the owner and sets the range and
 * colour once; Update then copies the hit points and switches the view as ShouldShow decides. The
 * view, slider and fill may each be missing, and the step that needs one is then skipped. A bar
 * whose owner is gone hides itself.
 */
#include "game/ui/screens/HealthBar.h"

#include "engine/core/Reflect.h"
#include "game/units/Health.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"

namespace game {

void HealthBar::Reflect(engine::Reflector& r) {
    r.Field("view", _view);
    r.Field("slider", _slider);
    r.Field("fill", _fill);
    r.Field("gradient", _gradient);
}

void HealthBar::SetUp(Health& owner) {
    _owner = engine::Ref<Health>(&owner);
    if (engine::Slider* slider = _slider.get()) {
        slider->SetRange(0.0f, owner.maxHP());
        slider->SetValueWithoutNotify(owner.amount());
    }
    if (engine::Image* fill = _fill.get()) {
        fill->SetColor(_gradient.Evaluate(owner.percent()));
    }
    // Settles the view at once, so the template's own state does not stay on screen until the next
    // Update.
    Update();
}

bool HealthBar::ShouldShow() const {
    const Health* owner = _owner.get();
    if (!owner || owner->maxHP() <= 0.0f) {
        return false;
    }
    const float share = owner->amount() / owner->maxHP();
    // Written as a negated range so that a NaN share hides the bar too. 50 of 200 gives 0.25 and
    // passes; 200 of 200 gives 1 and does not.
    if (!(share > 0.0f && share < 1.0f)) {
        return false;
    }
    const Unit* unit = owner->GetComponent<Unit>();
    const TargetLocator* registry = TargetLocator::Find(world());
    const Unit* agent = registry ? registry->GetPlayer() : nullptr;
    if (!agent || unit == agent) {
        return true;
    }
    // Ahead means a greater z: a unit at 12 shows while the agent's centre is at 10 and hides once
    // it reaches 12.
    return owner->transform().position().z > agent->GetCenter().z;
}

bool HealthBar::isShown() const {
    const engine::GameObject* view = _view.get();
    return view && view->activeSelf();
}

void HealthBar::Update() {
    if (const Health* owner = _owner.get()) {
        if (engine::Slider* slider = _slider.get()) {
            slider->SetValueWithoutNotify(owner->amount());
        }
    }
    if (engine::GameObject* view = _view.get()) {
        const bool show = ShouldShow();
        if (view->activeSelf() != show) {
            view->SetActive(show);
        }
    }
}

} // namespace game
