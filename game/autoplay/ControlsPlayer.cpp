/*
 * Reads the fight each frame, settles on a behaviour and taps its button unless that behaviour is
 * already active. The battle rules make the first choice, and the track rules get the final say
 * when there is a track view. Play returns true after a tap or while waiting for the finger, and
 * false when there is nothing to press or the button cannot be reached.
 */
#include "game/autoplay/ControlsPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/autoplay/BotHands.h"
#include "game/autoplay/ScreenPoint.h"
#include "game/autoplay/TrackSense.h"
#include "game/ui/screens/StateButton.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/util/Log.h"

#include <cstdio>
#include <string>

namespace game {

namespace {

// The buttons window on screen, if one is.
StateChangeWindow* ShownButtons(engine::World& world) {
    for (StateChangeWindow* window : world.FindObjectsOfType<StateChangeWindow>()) {
        if (window->IsVisible() && !window->isClosed()) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

bool ControlsPlayer::Play(engine::World& world, std::uint64_t frame, BotHands& hands) {
    StateChangeWindow* window = ShownButtons(world);
    // The eyes keep watching while the buttons are away, so that motions stay current.
    const std::optional<BattleView> view = _eyes.Look(world, engine::Time::deltaTime());
    if (!window || !view) {
        return false;
    }
    std::optional<StateType> active;
    const StateChangeWindow::ButtonInfo* wanted = nullptr;
    const std::optional<TrackView> track = TrackView::Look(world);
    const StateType fight = _sense.Choose(*view);
    const StateType want = track ? _track.Choose(*track, fight) : fight;
    // The entries stay in this local for the rest of the call, because `wanted` points into them.
    const std::vector<StateChangeWindow::ButtonInfo> buttons = window->buttons();
    for (const StateChangeWindow::ButtonInfo& info : buttons) {
        if (!info.kind) {
            continue;
        }
        // The active mark is read even from a button that is not available, so a behaviour already
        // running is not asked for again.
        if (info.button->currentState()) {
            active = info.kind;
        }
        if (*info.kind == want && info.button->available()) {
            wanted = &info;
        }
    }
    // With no button marked active, `active` is empty and never equals `want`, so the wanted
    // button is still pressed.
    if (!wanted || active == want) {
        return false;
    }
    // Claims the turn while the finger is busy; the choice is made afresh next frame.
    if (hands.Busy(frame)) {
        return true;
    }
    const std::optional<glm::vec2> point = PressPointOf(wanted->button->gameObject());
    if (!point) {
        return false;
    }
    hands.Tap(frame, *point);
    char where[48];
    std::snprintf(where, sizeof where, "(%.0f, %.0f)", static_cast<double>(point->x),
                  static_cast<double>(point->y));
    Log::Info(std::string("Autoplay: tap ") + std::string(engine::EnumName(want)) + " at " + where);
    return true;
}

} // namespace game
