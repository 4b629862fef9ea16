#include "game/autoplay/LevelLoopPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "game/autoplay/BotHands.h"
#include "game/autoplay/ScreenPoint.h"
#include "game/ui/screens/ChestView.h"
#include "game/ui/screens/ChestsWindow.h"
#include "game/ui/screens/DailyRewardWindow.h"
#include "game/ui/screens/LoseWindow.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/screens/OfflineBonusWindow.h"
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

// The chests window's first closed chest a finger can open, while the keys last.
engine::Button* LevelLoopPlayer::ClosedChest(const engine::GameObject& window) {
    for (ChestView* chest : window.GetComponentsInChildren<ChestView>()) {
        engine::Button* button = chest->button();
        if (!chest->IsOpen() && button && button->IsInteractable() &&
            button->gameObject().activeInHierarchy()) {
            return button;
        }
    }
    return nullptr;
}

// The windows over the menu come first (a later run's time rewards, the chests), then the end
// windows: the next level's menu is built behind them.
bool LevelLoopPlayer::Play(engine::World& world, std::uint64_t frame, BotHands& hands) {
    const std::array<Choice, 6> choices = {{
        {Shown<OfflineBonusWindow>(world), "Claim"},
        {Shown<DailyRewardWindow>(world), "Claim"},
        {Shown<ChestsWindow>(world), "Claim"},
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
        const bool chests = choice.window->GetComponent<ChestsWindow>() != nullptr;
        if (!button && chests) {
            button = ClosedChest(*choice.window); // the keys open chests before the claim
        }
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
        Log::Info(std::string("Autoplay: tap ") +
                  (button->GetComponentInParent<ChestView>() ? "a chest" : choice.term) + " on " +
                  choice.window->name());
        _seenAt = frame; // the window changes under the finger: read it again before the next tap
        return true;
    }
    _seen = nullptr;
    return false;
}

} // namespace game
