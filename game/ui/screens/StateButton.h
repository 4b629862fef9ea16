#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {

// One behaviour's button of the buttons scheme. It acts on the press, not on the release, so the
// agent reacts the moment the finger lands. The active one wears its border and stands larger;
// it grows in and shrinks back along the designer's curves, and a change of direction halfway
// starts the other animation from the mirrored progress, so its size never jumps.
class StateButton : public engine::Component {
public:
    StateButton() = default;
    // A copy has the designer settings only: no listeners, no animation, shown inactive.
    StateButton(const StateButton& other);

    // Raised on every press of an available button, also when it is the active one.
    engine::Event<StateButton&> OnClick;

    // Hides the active border and listens to the button's press (once, however often called).
    void Init();
    // Shows the button as the active behaviour or not, animating toward it; a call that
    // repeats the shown state does nothing.
    void SetState(bool isActive);
    // The picture on the button: a vector shape of the toolkit by name ("Crosshair",
    // "Shield", "Sword") or a picture's asset path.
    void SetIcon(const std::string& icon);
    // A button without a behaviour behind it: dimmed, showing the unavailable icon, taking no
    // press and raising nothing.
    void SetUnavailable();

    bool currentState() const { return _currentState; } // shown as active
    bool available() const { return _available; }
    float currentProgress() const { return _currentProgress; } // of the running animation
    bool scaleInProgress() const { return _scaleInProgress; }
    bool unscaleInProgress() const { return _unscaleInProgress; }
    float activeStateScaleFactor() const { return _activeStateScaleFactor; }
    engine::Button* button() const { return _button.get(); }
    engine::Image* iconImage() const { return _iconImage.get(); }
    engine::GameObject* activeBorder() const { return _activeBorder.get(); }
    engine::GameObject* inactiveBorder() const { return _inactiveBorder.get(); }

    // Switched off halfway, the button lands on the size of the state it shows: its routines
    // stop with the object and would leave the animation marked as running.
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void OnPressed() { OnClick.Invoke(*this); }
    // Grows from scale 1 to the active factor (`grow`) or shrinks back, from startProgress.
    engine::Routine Animate(bool grow, float startProgress);

    // Designer settings.
    engine::ObjectRef<engine::Image> _iconImage;
    engine::ObjectRef<engine::GameObject> _activeBorder;
    engine::ObjectRef<engine::GameObject> _inactiveBorder;
    engine::ObjectRef<engine::Button> _button;
    float _activeStateScaleFactor = 1.15f;
    engine::AnimationCurve _activeStateCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve _inactiveStateCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _activateTime = 0.12f; // seconds to grow
    float _inactiveTime = 0.1f;  // seconds to shrink
    std::string _unavailableIcon = "Cross";
    float _unavailableAlpha = 0.35f; // of the icon on a button without a behaviour

    // Run time.
    engine::RoutineHandle _scaleHandle;
    engine::RoutineHandle _unscaleHandle;
    bool _scaleInProgress = false;
    bool _unscaleInProgress = false;
    float _currentProgress = 0.0f;
    bool _currentState = false;
    bool _available = true;
    bool _listening = false;
};

} // namespace game
