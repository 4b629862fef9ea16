/*
 * Brings the slider to the behaviour the fight calls for, by dragging its handle or by tapping an
 * item. A drag is spread over many calls: Play presses the handle and fills _drag, then Slide
 * moves the finger a step per call and finally lifts it. While a drag is under way no new
 * behaviour is chosen.
 */
#include "game/autoplay/SliderPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/BotHands.h"
#include "game/autoplay/ScreenPoint.h"
#include "game/ui/screens/SliderControl.h"
#include "game/ui/screens/SliderControlWindow.h"
#include "game/ui/screens/SliderHandle.h"
#include "game/ui/screens/SliderItem.h"
#include "game/util/Log.h"

#include <cstdio>
#include <string>

namespace game {

namespace {

SliderControlWindow* ShownSlider(engine::World& world) {
    for (SliderControlWindow* window : world.FindObjectsOfType<SliderControlWindow>()) {
        if (window->IsVisible() && !window->isClosed()) {
            return window;
        }
    }
    return nullptr;
}

std::string Where(glm::vec2 point) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(point.x),
                  static_cast<double>(point.y));
    return text;
}

} // namespace

// Carries on a drag already begun. True means the drag used this frame; false leaves Play free to
// choose.
bool SliderPlayer::Slide(std::uint64_t frame, BotHands& hands) {
    if (!_drag.on) {
        return false;
    }
    // The finger was lifted by something else, so the drag is forgotten rather than resumed with a
    // later touch.
    if (!hands.isDown()) {
        _drag = {};
        return false;
    }
    if (_drag.step < SLIDE_FRAMES) {
        ++_drag.step;
        // The step is counted first, so the last move has t = 1 and ends exactly on the target.
        // From x 100 to 300, t = 0.5 gives 200.
        const float t = float(_drag.step) / float(SLIDE_FRAMES);
        hands.Move(frame, _drag.from + (_drag.to - _drag.from) * t);
        return true;
    }
    // A lift refused as too early leaves the drag on, and it is tried again next frame.
    if (hands.Release(frame)) {
        _drag = {};
    }
    return true;
}

bool SliderPlayer::Play(engine::World& world, std::uint64_t frame, BotHands& hands) {
    SliderControlWindow* window = ShownSlider(world);
    SliderControl* control = window ? window->control() : nullptr;
    if (!control) {
        // The slider went away in the middle of a drag: the finger lifts where it is, and the drag
        // is kept until that lift is accepted.
        if (_drag.on && hands.isDown() && hands.Release(frame)) {
            _drag = {};
        }
        return false;
    }
    // Looks before Slide can return, so motions stay current during a drag.
    const std::optional<BattleView> view = _eyes.Look(world, engine::Time::deltaTime());
    if (Slide(frame, hands)) {
        return true;
    }
    // Checked only after Slide, so a drag under way is finished even when the agent is no longer
    // alive.
    if (!view) {
        return false;
    }
    const StateType want = _sense.Choose(*view);
    const std::vector<SliderControl::ItemInfo> items = control->items();
    const int active = control->activeIndex();
    int wanted = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == want && items[i].item->available()) {
            wanted = int(i);
            break;
        }
    }
    if (wanted < 0 || wanted == active) {
        return false;
    }
    if (hands.Busy(frame)) {
        return true;
    }
    SliderItem& item = *items[std::size_t(wanted)].item;
    SliderHandle* handle = control->handle();
    // A slide needs an active item to start from and a handle on show; Defence is tapped in every
    // case.
    const bool slide = active >= 0 && want != StateType::Defence && handle && handle->IsShowing();
    if (slide) {
        const std::optional<glm::vec2> from = PressPointOf(handle->gameObject());
        const auto* itemRect = item.GetComponent<engine::RectTransform>();
        if (from && itemRect) {
            const auto corners = itemRect->GetWorldCorners();
            const glm::vec2 itemAt = itemRect->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
            if (hands.Press(frame, *from)) {
                // Only x comes from the item, which keeps the drag level: a handle at (100, 50)
                // and an item at (300, 80) end at (300, 50).
                _drag = {true, *from, {itemAt.x, from->y}, 0};
                ++_slides;
                Log::Info(std::string("Autoplay: slide to ") + std::string(engine::EnumName(want)) +
                          " from " + Where(*from));
            }
            return true;
        }
    }
    // Also reached when a slide was wanted but the handle is covered or the item has no rectangle.
    const std::optional<glm::vec2> point = PressPointOf(item.gameObject());
    if (!point) {
        return false;
    }
    hands.Tap(frame, *point);
    Log::Info(std::string("Autoplay: tap ") + std::string(engine::EnumName(want)) + " at " +
              Where(*point));
    return true;
}

} // namespace game
