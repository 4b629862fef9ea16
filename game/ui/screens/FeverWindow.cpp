/*
 * Follows the agent's Fever frame by frame and picks one of two views by whether it is working.
 * OnInit records where the meter view rests, OnShowWith takes the Fever to follow, and Update
 * relies on both.
 */
#include "game/ui/screens/FeverWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/units/Fever.h"
#include "game/units/Unit.h"

namespace game {

namespace {

void SetActive(engine::GameObject* object, bool active) {
    // Update asks for the same state frame after frame, so only a real change is passed on.
    if (object && object->activeSelf() != active) {
        object->SetActive(active);
    }
}

} // namespace

FeverWindow::FeverWindow(const FeverWindow& other)
    : StackedWindow<ParameterWindow<Unit*>>(other), _filler(other._filler),
      _fillSpeed(other._fillSpeed), _shakePower(other._shakePower), _enableView(other._enableView),
      _disableView(other._disableView) {}

void FeverWindow::OnInit() {
    if (engine::GameObject* view = _enableView.get()) {
        _defaultPosition = view->transform().localPosition();
    }
}

void FeverWindow::OnShowWith(Unit* agent) {
    _data = agent ? agent->fever() : nullptr;
    if (engine::Image* filler = _filler.get()) {
        // Starts the bar empty, so it does not ease down from the previous agent's fill.
        filler->SetFillAmount(0.0f);
    }
}

void FeverWindow::Update() {
    const Fever* fever = _data.get();
    if (!fever) {
        return;
    }
    engine::Image* filler = _filler.get();
    if (fever->isWorking()) {
        if (filler) {
            // Emptied here so that the bar climbs from zero once the fever ends.
            filler->SetFillAmount(0.0f);
        }
        SetActive(_disableView.get(), true);
        SetActive(_enableView.get(), false);
        return;
    }
    const float progress = fever->progress();
    if (filler) {
        // At speed 5 and a frame of 0.02 s the bar covers 0.1 of the gap: from 0.5 toward 1.0 it
        // reaches 0.55.
        filler->SetFillAmount(engine::Mathf::Lerp(filler->fillAmount(), progress,
                                                  _fillSpeed * engine::Time::deltaTime()));
    }
    if (engine::GameObject* view = _enableView.get()) {
        // The offset is added to the resting position, not the last one, so the shake cannot
        // drift. With progress 0.5 and power 2 it stays within 1 unit.
        view->transform().SetLocalPosition(_defaultPosition + engine::Random::insideUnitSphere() *
                                                                  progress * _shakePower);
    }
    SetActive(_enableView.get(), true);
    SetActive(_disableView.get(), false);
}

void FeverWindow::Reflect(engine::Reflector& r) {
    Window::Reflect(r);
    r.Field("filler", _filler);
    r.Field("fillSpeed", _fillSpeed);
    r.Field("shakePower", _shakePower);
    r.Field("enableView", _enableView);
    r.Field("disableView", _disableView);
}

} // namespace game
