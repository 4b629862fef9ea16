#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

namespace {

constexpr EnumEntry TRANSITION_NAMES[] = {{"None", 0}, {"ColorTint", 1}};

} // namespace

std::span<const EnumEntry> EnumNames(Transition) {
    return TRANSITION_NAMES;
}

void ColorBlock::Reflect(Reflector& r) {
    r.Field("normalColor", normalColor);
    r.Field("highlightedColor", highlightedColor);
    r.Field("pressedColor", pressedColor);
    r.Field("disabledColor", disabledColor);
    r.Field("colorMultiplier", colorMultiplier);
    r.Field("fadeDuration", fadeDuration);
}

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    UpdateTint(false);
}

void Selectable::SetTargetGraphic(Graphic* g) {
    Graphic* old = _targetGraphic.get();
    if (old == g) {
        return;
    }
    if (old && _transition == Transition::ColorTint) {
        old->SetTint(Color::White());
    }
    _targetGraphic.Set(g);
    UpdateTint(true);
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::Of(gameObject()).interactable;
}

SelectionState Selectable::currentState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (_down && _inside) {
        return SelectionState::Pressed;
    }
    return _inside ? SelectionState::Highlighted : SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _inside = true;
    UpdateTint(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _inside = false;
    UpdateTint(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) {
        _down = true;
    }
    UpdateTint(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    _down = false;
    UpdateTint(false);
}

void Selectable::Awake() {
    if (!_targetGraphic) {
        _targetGraphic.Set(GetComponent<Graphic>());
    }
}

void Selectable::OnDisable() {
    _inside = false;
    _down = false;
    UpdateTint(true);
}

void Selectable::UpdateTint(bool instant) {
    Graphic* graphic = _targetGraphic.get();
    _shownState = currentState();
    if (!graphic || _transition != Transition::ColorTint) {
        return;
    }
    Color target = _colors.normalColor;
    switch (_shownState) {
    case SelectionState::Highlighted:
        target = _colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        target = _colors.pressedColor;
        break;
    case SelectionState::Disabled:
        target = _colors.disabledColor;
        break;
    case SelectionState::Normal:
        break;
    }
    target = target * _colors.colorMultiplier;
    if (instant || _colors.fadeDuration <= 0.0f) {
        graphic->SetTint(target);
        _fadeTo = target;
        _fadeTime = _colors.fadeDuration;
        return;
    }
    _fadeFrom = graphic->tint();
    _fadeTo = target;
    _fadeTime = 0.0f;
}

void Selectable::Update() {
    // Canvas groups above may change without telling the control.
    if (currentState() != _shownState) {
        UpdateTint(false);
    }
    Graphic* graphic = _targetGraphic.get();
    if (graphic && _transition == Transition::ColorTint && _fadeTime < _colors.fadeDuration) {
        _fadeTime += Time::unscaledDeltaTime();
        graphic->SetTint(Color::Lerp(_fadeFrom, _fadeTo, _fadeTime / _colors.fadeDuration));
    }
}

void Selectable::Reflect(Reflector& r) {
    r.Field("interactable", _interactable);
    r.Field("transition", _transition);
    r.Field("colors", _colors);
    r.Field("targetGraphic", _targetGraphic);
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && isActiveAndEnabled()) {
        _click.Keep()->Invoke();
    }
}

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) {
        _down.Keep()->Invoke();
    }
}

void Button::OnPointerUp(PointerEventData& e) {
    const bool wasDown = isPointerDown();
    Selectable::OnPointerUp(e);
    if (wasDown) {
        _up.Keep()->Invoke();
    }
}

} // namespace engine
