/*
 * Runs one behaviour button: presses go out through OnClick, and SetState swaps the borders and
 * starts a routine that scales the button up or down. Init comes first, then SetIcon or
 * SetUnavailable, and SetState as the agent's behaviour changes. The two progress flags, the
 * routine handles and _currentProgress are shared between SetState, Animate and OnDisable, which
 * together keep at most one direction running.
 */
#include "game/ui/screens/StateButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ui/screens/StateIcon.h"

#include <glm/vec3.hpp>

namespace game {

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active) {
        object->SetActive(active);
    }
}

} // namespace

// The references copied here are the source's own; OnCloned remaps them for a cloned object. The
// run-time fields keep their defaults.
StateButton::StateButton(const StateButton& other)
    : engine::Component(other), _iconImage(other._iconImage), _activeBorder(other._activeBorder),
      _inactiveBorder(other._inactiveBorder), _button(other._button),
      _activeStateScaleFactor(other._activeStateScaleFactor),
      _activeStateCurve(other._activeStateCurve), _inactiveStateCurve(other._inactiveStateCurve),
      _activateTime(other._activateTime), _inactiveTime(other._inactiveTime),
      _unavailableIcon(other._unavailableIcon), _unavailableAlpha(other._unavailableAlpha) {}

void StateButton::Init() {
    SetActive(_activeBorder.get(), false);
    SetActive(_inactiveBorder.get(), true);
    if (engine::Button* button = _button.get()) {
        // Removing first keeps a single subscription when Init is called again.
        button->onPointerDown.Remove(this, &StateButton::OnPressed);
        button->onPointerDown.Add(this, &StateButton::OnPressed);
        _listening = true;
    }
}

// The border follows the new state at once; the size follows it over the animation. A running
// animation toward the same state goes on; one the other way is stopped and this one starts
// from the mirrored progress, where the size stands now.
void StateButton::SetState(bool isActive) {
    if (isActive == _currentState) {
        return;
    }
    SetActive(_activeBorder.get(), isActive);
    SetActive(_inactiveBorder.get(), !isActive);
    _currentState = isActive;
    if (isActive) {
        if (_scaleInProgress) {
            return;
        }
        float start = 0.0f;
        if (_unscaleInProgress) {
            StopRoutine(_unscaleHandle);
            _unscaleInProgress = false;
            // Stopped at 0.3 of the shrinking, the growth starts at 0.7. With the default linear
            // curves and factor 1.15 both stand at scale 1.105.
            start = 1.0f - _currentProgress;
        }
        _scaleHandle = StartRoutine(Animate(true, start));
        return;
    }
    if (_unscaleInProgress) {
        return;
    }
    float start = 0.0f;
    if (_scaleInProgress) {
        StopRoutine(_scaleHandle);
        _scaleInProgress = false;
        start = 1.0f - _currentProgress;
    }
    _unscaleHandle = StartRoutine(Animate(false, start));
}

engine::Routine StateButton::Animate(bool grow, float startProgress) {
    // A reference to the member, so that SetState and OnDisable see the flag change while the
    // routine is suspended.
    bool& inProgress = grow ? _scaleInProgress : _unscaleInProgress;
    inProgress = true;
    const glm::vec3 normal(1.0f);
    const glm::vec3 large = normal * _activeStateScaleFactor;
    const glm::vec3 from = grow ? normal : large;
    const glm::vec3 to = grow ? large : normal;
    const float duration = grow ? _activateTime : _inactiveTime;
    const engine::AnimationCurve& curve = grow ? _activeStateCurve : _inactiveStateCurve;
    // Starting at 0.7 of a 0.12 second growth gives 0.084 seconds already elapsed, so only the
    // remaining 0.036 are played.
    float elapsed = startProgress * duration;
    _currentProgress = startProgress;
    // A duration of zero skips the loop, and with it the division, and goes straight to the final
    // size.
    while (elapsed < duration) {
        _currentProgress = elapsed / duration;
        const float t = curve.Evaluate(_currentProgress);
        transform().SetLocalScale(from + (to - from) * t);
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // The loop ends before it evaluates progress 1, so the exact end size is set here.
    transform().SetLocalScale(to);
    inProgress = false;
}

void StateButton::SetIcon(const std::string& icon) {
    if (engine::Image* image = _iconImage.get()) {
        ShowStateIcon(*image, icon);
    }
}

void StateButton::SetUnavailable() {
    _available = false;
    SetIcon(_unavailableIcon);
    if (engine::Image* image = _iconImage.get()) {
        engine::Color color = image->color();
        color.a *= _unavailableAlpha;
        image->SetColor(color);
    }
    if (engine::Button* button = _button.get()) {
        button->SetInteractable(false);
        // OnPressed does not check _available, so dropping the listener is what keeps OnClick
        // silent. Init must therefore not run after this call, as it would subscribe again.
        button->onPointerDown.Remove(this, &StateButton::OnPressed);
        _listening = false;
    }
}

void StateButton::OnDisable() {
    if (!_scaleInProgress && !_unscaleInProgress) {
        return;
    }
    StopRoutine(_scaleHandle);
    StopRoutine(_unscaleHandle);
    _scaleInProgress = false;
    _unscaleInProgress = false;
    // Uses the state already shown, so a growth cut short lands on the full factor and a shrink
    // cut short on 1.
    transform().SetLocalScale(glm::vec3(_currentState ? _activeStateScaleFactor : 1.0f));
}

void StateButton::OnDestroy() {
    if (_listening) {
        if (engine::Button* button = _button.get()) {
            button->onPointerDown.Remove(this, &StateButton::OnPressed);
        }
    }
}

void StateButton::Reflect(engine::Reflector& r) {
    r.Field("iconImage", _iconImage);
    r.Field("activeBorder", _activeBorder);
    r.Field("inactiveBorder", _inactiveBorder);
    r.Field("button", _button);
    r.Field("activeStateScaleFactor", _activeStateScaleFactor);
    r.Field("activeStateCurve", _activeStateCurve);
    r.Field("inactiveStateCurve", _inactiveStateCurve);
    r.Field("activateTime", _activateTime);
    r.Field("inactiveTime", _inactiveTime);
    r.Field("unavailableIcon", _unavailableIcon);
    r.Field("unavailableAlpha", _unavailableAlpha);
}

} // namespace game
