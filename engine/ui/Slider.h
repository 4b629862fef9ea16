#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <span>

namespace engine {

// Which way a slider or scroll bar grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
std::span<const EnumEntry> EnumNames(SliderDirection);

// A value in a range set by dragging a handle along a track. Pressing the track moves the
// handle there; pressing the handle itself takes it where it is, without a jump. The fill
// rectangle grows to the value.
class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    Slider() = default;
    Slider(const Slider& other);

    float value() const { return _value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool on);
    SliderDirection direction() const { return _direction; }
    void SetDirection(SliderDirection d);
    void SetFillRect(RectTransform* rt);
    void SetHandleRect(RectTransform* rt);
    RectTransform* handleRect() const { return _handleRect.get(); }

private:
    UiEvent<float> _changed;
    UiEvent<> _down, _up;

public:
    Event<float>& onValueChanged = *_changed.event;
    Event<>& onPointerDown = *_down.event; // pressed on the handle or the track
    Event<>& onPointerUp = *_up.event;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void Awake() override;
    void Reflect(Reflector& r) override;
    void OnCloned(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void MoveTo(glm::vec2 screen);
    RectTransform* trackRect() const;
    int axis() const;
    bool reversed() const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    SliderDirection _direction = SliderDirection::LeftToRight;
    ObjectRef<RectTransform> _fillRect;
    ObjectRef<RectTransform> _handleRect;
    float _grabOffset = 0.0f; // where on the handle it was taken, in track units
    bool _pressed = false;
};

// A scroll bar: a handle of `size` (0..1 of the track) at `value` (0..1), dragged or moved to
// where the track is pressed, in `numberOfSteps` steps when more than 1.
class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    Scrollbar() = default;
    Scrollbar(const Scrollbar& other);

    float value() const { return _value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return _size; }
    void SetSize(float s);
    int numberOfSteps() const { return _numberOfSteps; }
    void SetNumberOfSteps(int n) { _numberOfSteps = n; }
    SliderDirection direction() const { return _direction; }
    void SetDirection(SliderDirection d);
    void SetHandleRect(RectTransform* rt);
    RectTransform* handleRect() const { return _handleRect.get(); }

private:
    UiEvent<float> _changed;

public:
    Event<float>& onValueChanged = *_changed.event;

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void Awake() override;
    void Reflect(Reflector& r) override;
    void OnCloned(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void MoveTo(glm::vec2 screen);
    int axis() const;
    bool reversed() const;

    float _value = 0.0f;
    float _size = 0.2f;
    int _numberOfSteps = 0;
    SliderDirection _direction = SliderDirection::LeftToRight;
    ObjectRef<RectTransform> _handleRect;
    float _grabOffset = 0.0f;
};

} // namespace engine
