/*
 * Keeps the finger in step with the fight: down while holding gives the wanted behaviour, up
 * otherwise. _holding says whether this player made the press, and it changes only when the hands
 * accept a press or a lift, so a refused request is simply tried again on a later frame.
 */
#include "game/autoplay/HoldPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/autoplay/BotHands.h"
#include "game/autoplay/ScreenPoint.h"
#include "game/ui/screens/HoldControlWindow.h"
#include "game/units/State.h"
#include "game/util/Log.h"

#include <cstdio>
#include <string>

namespace game {

namespace {

HoldControlWindow* ShownHold(engine::World& world) {
    for (HoldControlWindow* window : world.FindObjectsOfType<HoldControlWindow>()) {
        if (window->IsVisible() && !window->isClosed()) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

bool HoldPlayer::Play(engine::World& world, std::uint64_t frame, BotHands& hands) {
    HoldControlWindow* window = ShownHold(world);
    if (!window) {
        // The window went (the finish): the finger comes off the screen.
        if (_holding && hands.Release(frame)) {
            _holding = false;
        }
        // Stays true while the lift is still refused, which keeps the turn until the finger is on
        // its way up.
        return _holding;
    }
    const std::optional<BattleView> view = _eyes.Look(world, engine::Time::deltaTime());
    if (!view) {
        return false;
    }
    // Position 0 is the behaviour with the finger off, position 1 the one with it on.
    const std::shared_ptr<State> released = window->StateAt(0);
    const std::shared_ptr<State> held = window->StateAt(1);
    if (!released || !held) {
        return false;
    }
    const StateType want = _sense.Choose(*view);
    // With Shoot released and Defence held, wanting Defence gives true and wanting Shoot gives
    // false. A behaviour that neither position offers also gives false, so the finger stays off.
    const bool hold = held->type == want && released->type != want;
    if (hold == _holding) {
        return false;
    }
    if (!hold) {
        if (hands.Release(frame)) {
            _holding = false;
            _releasedAt = frame;
            Log::Info(std::string("Autoplay: let go for ") +
                      std::string(engine::EnumName(released->type)));
        }
        return true;
    }
    // The first press skips the pause, since _releasedAt is still 0 and marks no real lift. After
    // a lift at frame 200 the next press waits until frame 224.
    if (hands.Busy(frame) || (_holds > 0 && frame < _releasedAt + REARM_FRAMES)) {
        return true;
    }
    engine::GameObject* button = window->button();
    engine::Image* icon = window->icon();
    // The finger aims at the icon's centre, but the button is what must be topmost there to take
    // the press.
    const std::optional<glm::vec2> point =
        button && icon ? PressPointOf(icon->gameObject(), *button) : std::nullopt;
    if (!point) {
        return false;
    }
    if (hands.Press(frame, *point)) {
        _holding = true;
        ++_holds;
        char where[48];
        std::snprintf(where, sizeof where, "(%.0f, %.0f)", static_cast<double>(point->x),
                      static_cast<double>(point->y));
        Log::Info(std::string("Autoplay: hold for ") + std::string(engine::EnumName(want)) +
                  " at " + where);
    }
    return true;
}

} // namespace game
