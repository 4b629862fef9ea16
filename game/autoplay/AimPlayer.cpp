#include "game/autoplay/AimPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/autoplay/BotHands.h"
#include "game/autoplay/ScreenPoint.h"
#include "game/ui/screens/AimWindow.h"
#include "game/util/Log.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace game {

namespace {

AimWindow* ShownAim(engine::World& world) {
    for (AimWindow* window : world.FindObjectsOfType<AimWindow>()) {
        if (window->IsVisible() && !window->isClosed()) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

bool AimPlayer::Play(engine::World& world, std::uint64_t frame, BotHands& hands) {
    AimWindow* window = ShownAim(world);
    if (!window) {
        _lastValue.reset();
        // The shot was taken and the window went: lift this player's own finger only (the hold
        // control's player keeps its finger down too).
        if (_pressed && hands.isDown()) {
            if (hands.Release(frame)) {
                _pressed = false;
            }
            return true;
        }
        _pressed = false;
        return false;
    }
    // The arrow's turn as drawn: 0 straight up, +-1 at the ends of its swing.
    const float value = window->Value();
    const float next = _lastValue ? value + (value - *_lastValue) : value;
    const bool moving = _lastValue.has_value();
    _lastValue = value;
    if (_pressed && hands.isDown()) {
        if (std::abs(value) > HOLD_WITHIN && hands.Release(frame)) {
            _pressed = false;
        }
        return true;
    }
    if (!moving || std::abs(next) > PRESS_WITHIN || hands.Busy(frame)) {
        return true; // watching the swing
    }
    engine::GameObject* area = window->backgroundButton();
    const std::optional<glm::vec2> point = area ? PressPointOf(*area) : std::nullopt;
    if (!point || !hands.Press(frame, *point)) {
        return true;
    }
    _pressed = true;
    char line[64];
    std::snprintf(line, sizeof line, "Autoplay: aim pressed at %.2f", static_cast<double>(next));
    Log::Info(line);
    return true;
}

} // namespace game
