#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

#include <span>

namespace engine {

// What a control shows of its state.
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };
std::span<const EnumEntry> EnumNames(Transition);

// The tints of a control's target graphic by state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f; // seconds of unscaled time; 0 changes at once
    void Reflect(Reflector& r);
};

// The base of every control: interactable (also through the canvas groups above it), tints
// its target graphic by state (hovered, pressed, disabled) and follows the pointer.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable itself and under every canvas group above it.
    bool IsInteractable() const;
    Transition transition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }
    ColorBlock& colors() { return _colors; }
    Graphic* targetGraphic() const { return _targetGraphic.get(); }
    // The tint moves to the new graphic at once; the old one gets its designer colour back.
    void SetTargetGraphic(Graphic* g);
    SelectionState currentState() const;
    bool isPointerInside() const { return _inside; }
    bool isPointerDown() const { return _down; }

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override { UpdateTint(true); }
    void OnDisable() override;
    void Update() override;
    void Reflect(Reflector& r) override;
    void OnCloned(const CloneMap& map) override { _targetGraphic.Remap(map); }

protected:
    void UpdateTint(bool instant);

private:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    ObjectRef<Graphic> _targetGraphic;
    bool _inside = false;
    bool _down = false;
    // The tint fading in and where it goes.
    Color _fadeFrom = Color::White();
    Color _fadeTo = Color::White();
    float _fadeTime = 0.0f;
    SelectionState _shownState = SelectionState::Normal;
};

// A button: click, press and release events, while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& other) : Selectable(other) {} // listeners stay with the original

private:
    UiEvent<> _click, _down, _up;

public:
    Event<>& onClick = *_click.event;
    Event<>& onPointerDown = *_down.event;
    Event<>& onPointerUp = *_up.event;

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
};

} // namespace engine
