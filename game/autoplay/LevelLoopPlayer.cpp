#include "game/autoplay/LevelLoopPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "game/autoplay/BotHands.h"
#include "game/autoplay/ScreenPoint.h"
#include "game/ui/screens/LoseWindow.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/screens/WinWindow.h"
#include "game/util/Log.h"

#include <array>

namespace game {

namespace {

// The window of type T on screen, if one is.
template <class T> const engine::GameObject* Shown(engine::World& world) {
    for (T* window : world.FindObjectsOfType<T>()) {
        if (window->IsVisible() && !window->isClosed()) {
            return &window->gameObject();
        }
    }
    return nullptr;
}

struct Choice {
    const engine::GameObject* window;
    const char* term;
};

} // namespace

engine::Button* LevelLoopPlayer::LabelledButton(const engine::GameObject& window,
                                                const std::string& term) {
    for (engine::LocalizedText* label : window.GetComponentsInChildren<engine::LocalizedText>()) {
        if (label->term() != term) {
            continue;
        }
        auto* button = label->GetComponentInParent<engine::Button>();
        if (button && button->IsInteractable() && button->gameObject().activeInHierarchy()) {
            return button;
        }
    }
    return nullptr;
}

// The end windows come before the menu: the next level's menu is built behind them.
bool LevelLoopPlayer::Play(engine::World& world, std::uint64_t frame, BotHands& hands) {
    const std::array<Choice, 3> choices = {{
        {Shown<LoseWindow>(world), "TryAgain"},
        {Shown<WinWindow>(world), "Collect"},
        {Shown<MainWindow>(world), "Play"},
    }};
    for (const Choice& choice : choices) {
        if (!choice.window) {
            continue;
        }
        if (choice.window != _seen) {
            _seen = choice.window;
            _seenAt = frame;
        }
        engine::Button* button = LabelledButton(*choice.window, choice.term);
        if (!button || frame < _seenAt + READ_FRAMES) {
            return false;
        }
        if (hands.Busy(frame)) {
            return true;
        }
        const std::optional<glm::vec2> point = PressPointOf(button->gameObject());
        if (!point) {
            return false; // covered (a fade, another window): look again next frame
        }
        hands.Tap(frame, *point);
        Log::Info(std::string("Autoplay: tap ") + choice.term + " on " + choice.window->name());
        _seen = nullptr;
        return true;
    }
    _seen = nullptr;
    return false;
}

} // namespace game
