/*
 * Turns press and release into a choice between two behaviours and reports it through
 * _onButtonClick. OnInit finds the children, listens to the button and makes the effects;
 * OnShowWith stores the states and starts a routine that picks position 0 a frame later. After
 * that a press picks 1 and a release picks 0. All of them go through SetStateFromIndex, which asks
 * StateAt for the behaviour. The _isHold flag is shared by the pointer handlers, the routine and
 * OnHided.
 */
#include "game/ui/screens/HoldControlWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/ShapeBurst.h"
#include "game/ui/screens/StateIcon.h"
#include "game/units/State.h"
#include "game/util/Log.h"

namespace game {

// Children, effects, listeners and the hold flag stay at their defaults; the copy finds or makes
// its own in OnInit.
HoldControlWindow::HoldControlWindow(const HoldControlWindow& other)
    : StackedWindow<ControlWindow>(other), _selectPoofTemplate(other._selectPoofTemplate),
      _selectGlowTemplate(other._selectGlowTemplate), _unavailableIcon(other._unavailableIcon),
      _unavailableAlpha(other._unavailableAlpha) {}

void HoldControlWindow::OnInit() {
    const auto missing = [this](const std::string& path) {
        Log::Error("HoldControlWindow \"" + name() + "\": no \"" + path + "\"");
    };
    engine::GameObject* panel = gameObject().Find(PANEL_PATH);
    if (!panel) {
        missing(PANEL_PATH);
        return;
    }
    _button = panel->Find(BUTTON_PATH);
    _activeImage = panel->Find(ACTIVE_PATH);
    engine::GameObject* icon = panel->Find(ICON_PATH);
    _icon = icon ? icon->GetComponent<engine::Image>() : nullptr;
    // Without the button there is nothing to press, so the set-up ends with no listeners and no
    // effects. A missing pad or icon is only logged and the rest goes on.
    if (!_button) {
        missing(std::string(PANEL_PATH) + "/" + BUTTON_PATH);
        return;
    }
    if (!_activeImage) {
        missing(std::string(PANEL_PATH) + "/" + ACTIVE_PATH);
    }
    if (!_icon) {
        missing(std::string(PANEL_PATH) + "/" + ICON_PATH);
    } else {
        // Taken before OnShowWith can dim the icon, so every show starts from the designer's
        // colour.
        _iconColor = _icon->color();
    }
    auto* trigger = _button->GetComponent<engine::EventTrigger>();
    if (!trigger) {
        trigger = _button->AddComponent<engine::EventTrigger>();
    }
    // Drops this window's own listeners first, so running OnInit again does not register them
    // twice.
    trigger->RemoveListeners(this);
    trigger->AddListener(engine::PointerEventType::Down, this,
                         [this](engine::PointerEventData& e) { OnPointerDown(e); });
    trigger->AddListener(engine::PointerEventType::Up, this,
                         [this](engine::PointerEventData& e) { OnPointerUp(e); });
    if (_activeImage) {
        _activeImage->SetActive(false);
    }
    MakeEffects();
}

// The poof on the window manager's canvas, over every window; the glow on the lit pad.
void HoldControlWindow::MakeEffects() {
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
    canvas = canvas ? canvas->rootCanvas() : nullptr;
    if (!_selectPoof) {
        _selectPoof = ShapeBurst::Make(
            _selectPoofTemplate, canvas ? &canvas->gameObject() : nullptr, "HoldControlWindow");
    }
    if (!_selectGlow) {
        _selectGlow =
            ShapeBurst::Make(_selectGlowTemplate, _activeImage.get(), "HoldControlWindow");
    }
}

// Listeners of an earlier show are dropped: the session subscribes the agent after showing.
void HoldControlWindow::OnShowWith(StateList states, Unit* agent) {
    _states = std::move(states);
    _onButtonClick.Clear();
    SetAgent(agent);
    if (engine::Image* icon = _icon.get()) {
        // StateAt(1) falls back to the first behaviour, so null here means the level has no usable
        // behaviour at all.
        const std::shared_ptr<State> held = StateAt(1);
        ShowStateIcon(*icon, held ? held->icon : _unavailableIcon);
        engine::Color color = _iconColor.value_or(icon->color());
        if (!held) {
            // An alpha of 1 becomes 0.35 on every show with the default setting; dimming the
            // icon's current colour instead would give 0.35, then about 0.12.
            color.a *= _unavailableAlpha;
        }
        icon->SetColor(color);
    }
    // Stops a choice still pending from an earlier show, which would otherwise report position 0 a
    // second time.
    StopAllRoutines();
    // The listeners were cleared above, so a choice made right here would reach nobody; the
    // frame's wait leaves the caller time to subscribe.
    StartRoutine(ChooseAfterAFrame());
}

// A finger already down by then has chosen the held behaviour itself.
engine::Routine HoldControlWindow::ChooseAfterAFrame() {
    co_await engine::NextFrame{};
    if (!_isHold) {
        SetStateFromIndex(0);
    }
}

// A hidden window hears no release, so it lets go of the hold; its routine stops with it.
void HoldControlWindow::OnHided() {
    // Cleared directly rather than through SetStateFromIndex, so hiding reports no choice and
    // plays no effect.
    _isHold = false;
    if (engine::GameObject* active = _activeImage.get()) {
        active->SetActive(false);
    }
}

void HoldControlWindow::OnPointerDown(engine::PointerEventData&) {
    // A second finger landing during a hold changes nothing; the choice is reported once for each
    // hold.
    if (!_isHold) {
        _isHold = true;
        SetStateFromIndex(1);
    }
}

void HoldControlWindow::OnPointerUp(engine::PointerEventData&) {
    // The first release ends the hold. A later one, or one that comes after OnHided cleared the
    // flag, does nothing.
    if (_isHold) {
        _isHold = false;
        SetStateFromIndex(0);
    }
}

// Null entries do not count as positions: {null, A, B} gives A for 0 and B for 1, while {A, null}
// gives A for both. Any index above 0 asks for the second usable state.
std::shared_ptr<State> HoldControlWindow::StateAt(int index) const {
    std::shared_ptr<State> first;
    for (const std::shared_ptr<State>& state : _states) {
        if (!state) {
            continue;
        }
        if (!first) {
            first = state;
            if (index <= 0) {
                return first;
            }
            continue;
        }
        return state; // the second behaviour the level allows
    }
    return first;
}

void HoldControlWindow::SetStateFromIndex(int index) {
    const std::shared_ptr<State> state = StateAt(index);
    // Leaves before anything visible changes, so with no usable state the pad stays dark and no
    // effect plays.
    if (!state) {
        return;
    }
    engine::GameObject* active = _activeImage.get();
    if (active && active->activeSelf() != (index > 0)) {
        active->SetActive(index > 0);
    }
    if (ShapeBurst* poof = _selectPoof.get()) {
        if (active) {
            const auto* rect = active->GetComponent<engine::RectTransform>();
            const auto corners = rect ? rect->GetWorldCorners() : std::array<glm::vec3, 4>{};
            // The mean of two opposite corners is the rectangle's centre wherever its pivot lies:
            // (0, 0) and (4, 2) give (2, 1). Without a RectTransform the pad's own position
            // serves.
            poof->transform().SetPosition(rect ? (corners[0] + corners[2]) * 0.5f
                                               : active->transform().position());
        }
        poof->Play();
    }
    if (ShapeBurst* glow = _selectGlow.get()) {
        glow->Play();
    }
    // Comes last, so a listener that looks at the window finds the pad already switched.
    _onButtonClick.Invoke(state);
}

void HoldControlWindow::OnDestroy() {
    if (engine::GameObject* button = _button.get()) {
        if (auto* trigger = button->GetComponent<engine::EventTrigger>()) {
            trigger->RemoveListeners(this);
        }
    }
    // The poof was made on the root canvas and not under this window, so it has to be destroyed by
    // hand.
    if (ShapeBurst* poof = _selectPoof.get()) {
        engine::Destroy(&poof->gameObject());
    }
    ControlWindow::OnDestroy();
}

void HoldControlWindow::Reflect(engine::Reflector& r) {
    ControlWindow::Reflect(r);
    r.Field("selectPoof", _selectPoofTemplate);
    r.Field("selectGlow", _selectGlowTemplate);
    r.Field("unavailableIcon", _unavailableIcon);
    r.Field("unavailableAlpha", _unavailableAlpha);
}

} // namespace game
