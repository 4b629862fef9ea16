#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr EnumEntry DIRECTION_NAMES[] = {
    {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};

int AxisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}

bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// Where a screen point lies along a rectangle's axis, 0 at its start and 1 at its end.
bool FractionAlong(const RectTransform& track, glm::vec2 screen, int axis, float& fraction) {
    glm::vec2 local;
    if (!track.ScreenPointToLocalPoint(screen, local)) {
        return false;
    }
    const UiRect r = track.rect();
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f) {
        return false;
    }
    fraction = (local[axis] - r.min()[axis]) / length;
    return true;
}

// Places a handle or fill between two fractions of its parent along an axis.
void Span(RectTransform& rt, int axis, float from, float to) {
    glm::vec2 lo = rt.anchorMin();
    glm::vec2 hi = rt.anchorMax();
    lo[axis] = from;
    hi[axis] = to;
    lo[1 - axis] = 0.0f;
    hi[1 - axis] = 1.0f;
    rt.SetAnchors(lo, hi);
}

} // namespace

std::span<const EnumEntry> EnumNames(SliderDirection) {
    return DIRECTION_NAMES;
}

Slider::Slider(const Slider& other)
    : Selectable(other), IDragHandler(other), IBeginDragHandler(other), _minValue(other._minValue),
      _maxValue(other._maxValue), _wholeNumbers(other._wholeNumbers), _value(other._value),
      _direction(other._direction), _fillRect(other._fillRect), _handleRect(other._handleRect) {}

int Slider::axis() const {
    return AxisOf(_direction);
}
bool Slider::reversed() const {
    return Reversed(_direction);
}

float Slider::normalizedValue() const {
    if (_maxValue == _minValue) {
        return 0.0f;
    }
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(_minValue + (_maxValue - _minValue) * n);
}

void Slider::SetRange(float min, float max) {
    _minValue = min;
    _maxValue = max;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool on) {
    _wholeNumbers = on;
    Set(_value, true);
}

void Slider::SetDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
    _fillRect.Set(rt);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    _handleRect.Set(rt);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    if (std::isnan(v)) {
        v = low;
    }
    v = std::clamp(v, low, high);
    if (_wholeNumbers) {
        v = std::round(v);
    }
    const bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) {
        _changed.Keep()->Invoke(_value);
    }
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const float at = reversed() ? 1.0f - n : n;
    if (RectTransform* fill = _fillRect.get()) {
        if (reversed()) {
            Span(*fill, axis(), at, 1.0f);
        } else {
            Span(*fill, axis(), 0.0f, at);
        }
    }
    if (RectTransform* handle = _handleRect.get()) {
        Span(*handle, axis(), at, at);
    }
}

RectTransform* Slider::trackRect() const {
    if (RectTransform* handle = _handleRect.get(); handle && handle->parentRectTransform()) {
        return handle->parentRectTransform();
    }
    if (RectTransform* fill = _fillRect.get(); fill && fill->parentRectTransform()) {
        return fill->parentRectTransform();
    }
    return GetComponent<RectTransform>();
}

void Slider::MoveTo(glm::vec2 screen) {
    const RectTransform* track = trackRect();
    float fraction = 0.0f;
    if (!track || !FractionAlong(*track, screen, axis(), fraction)) {
        return;
    }
    fraction -= _grabOffset;
    SetNormalizedValue(reversed() ? 1.0f - fraction : fraction);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) {
        return;
    }
    _pressed = true;
    _grabOffset = 0.0f;
    RectTransform* handle = _handleRect.get();
    const RectTransform* track = trackRect();
    float pointer = 0.0f;
    if (handle && track && handle->ContainsScreenPoint(e.position) &&
        FractionAlong(*track, e.position, axis(), pointer)) {
        const float n = normalizedValue();
        _grabOffset = pointer - (reversed() ? 1.0f - n : n);
    } else {
        MoveTo(e.position);
    }
    _down.Keep()->Invoke();
}

void Slider::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (_pressed) {
        _pressed = false;
        _up.Keep()->Invoke();
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (_pressed && IsInteractable()) {
        MoveTo(e.position);
    }
}

void Slider::Awake() {
    Selectable::Awake();
    Set(_value, false);
}

void Slider::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("minValue", _minValue);
    r.Field("maxValue", _maxValue);
    r.Field("wholeNumbers", _wholeNumbers);
    r.Field("value", _value);
    r.Field("direction", _direction);
    r.Field("fillRect", _fillRect);
    r.Field("handleRect", _handleRect);
}

void Slider::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    _fillRect.Remap(map);
    _handleRect.Remap(map);
}

Scrollbar::Scrollbar(const Scrollbar& other)
    : Selectable(other), IDragHandler(other), IBeginDragHandler(other), _value(other._value),
      _size(other._size), _numberOfSteps(other._numberOfSteps), _direction(other._direction),
      _handleRect(other._handleRect) {}

int Scrollbar::axis() const {
    return AxisOf(_direction);
}
bool Scrollbar::reversed() const {
    return Reversed(_direction);
}

void Scrollbar::SetSize(float s) {
    _size = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rt) {
    _handleRect.Set(rt);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (_numberOfSteps > 1) {
        const float steps = static_cast<float>(_numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    const bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) {
        _changed.Keep()->Invoke(_value);
    }
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handleRect.get();
    if (!handle) {
        return;
    }
    const float start = _value * (1.0f - _size);
    if (reversed()) {
        Span(*handle, axis(), 1.0f - start - _size, 1.0f - start);
    } else {
        Span(*handle, axis(), start, start + _size);
    }
}

void Scrollbar::MoveTo(glm::vec2 screen) {
    RectTransform* handle = _handleRect.get();
    const RectTransform* track =
        handle ? handle->parentRectTransform() : GetComponent<RectTransform>();
    float fraction = 0.0f;
    if (!track || !FractionAlong(*track, screen, axis(), fraction)) {
        return;
    }
    if (reversed()) {
        fraction = 1.0f - fraction;
    }
    const float room = 1.0f - _size;
    SetValue(room <= 0.0f ? 0.0f : (fraction - _grabOffset - _size * 0.5f) / room);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) {
        return;
    }
    _grabOffset = 0.0f;
    RectTransform* handle = _handleRect.get();
    const RectTransform* track = handle ? handle->parentRectTransform() : nullptr;
    float pointer = 0.0f;
    if (handle && track && handle->ContainsScreenPoint(e.position) &&
        FractionAlong(*track, e.position, axis(), pointer)) {
        if (reversed()) {
            pointer = 1.0f - pointer;
        }
        _grabOffset = pointer - (_value * (1.0f - _size) + _size * 0.5f);
    } else {
        MoveTo(e.position);
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) {
        MoveTo(e.position);
    }
}

void Scrollbar::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Scrollbar::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("value", _value);
    r.Field("size", _size);
    r.Field("numberOfSteps", _numberOfSteps);
    r.Field("direction", _direction);
    r.Field("handleRect", _handleRect);
}

void Scrollbar::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    _handleRect.Remap(map);
}

} // namespace engine
