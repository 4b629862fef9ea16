#include "game/ui/screens/LoseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/services/ADsManager.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/IGameCycle.h"
#include "game/ui/windows/WindowsController.h"
#include "game/util/Log.h"

namespace game {

LoseWindow::LoseWindow(const LoseWindow& other)
    : StackedWindow<ParameterlessWindow>(other), _playButton(other._playButton),
      _skipButton(other._skipButton) {}

void LoseWindow::Reflect(engine::Reflector& r) {
    r.Field("playButton", _playButton);
    r.Field("skipButton", _skipButton);
}

void LoseWindow::OnInit() {
    Unbind();
    if (engine::Button* play = _playButton.get()) {
        play->onClick.Add(this, &LoseWindow::TryAgain);
    }
    if (engine::Button* skip = _skipButton.get()) {
        skip->onClick.Add(this, &LoseWindow::AskSkip);
    }
}

void LoseWindow::Unbind() {
    if (engine::Button* play = _playButton.get()) {
        play->onClick.Remove(this, &LoseWindow::TryAgain);
    }
    if (engine::Button* skip = _skipButton.get()) {
        skip->onClick.Remove(this, &LoseWindow::AskSkip);
    }
}

void LoseWindow::OnDestroy() {
    Unbind();
}

void LoseWindow::OnShowed() {
    _skipping = false;
    if (engine::Button* skip = _skipButton.get()) {
        skip->gameObject().SetActive(false);
    }
    if (engine::Button* play = _playButton.get()) {
        play->gameObject().SetActive(true);
        play->SetInteractable(true);
    }
}

// The skip offer can be taken only while a video is ready.
void LoseWindow::Update() {
    engine::Button* skip = _skipButton.get();
    const ADsManager* ads = ADsManager::Instance();
    if (skip && !_skipping) {
        skip->SetInteractable(ads && ads->HasRewardVideo());
    }
}

void LoseWindow::TryAgain() {
    if (IGameCycle* cycle = IGameCycle::Current()) {
        cycle->CreateLevel();
    } else {
        Log::Error("LoseWindow: try again without a game cycle");
    }
    OnTryAgain.Invoke();
}

void LoseWindow::AskSkip() {
    ADsManager* ads = ADsManager::Instance();
    if (!ads || _skipping) {
        return;
    }
    engine::Ref<LoseWindow> self(this);
    ads->ShowRewardVideo(
        PLACEMENT_SKIP,
        [self] {
            if (self) {
                self->SkipLevel();
            }
        },
        [self] {
            if (self && self->_skipButton) {
                self->_skipButton->SetInteractable(false);
            }
        });
}

void LoseWindow::SkipLevel() {
    if (_skipping) {
        return;
    }
    _skipping = true;
    if (IGameCycle* cycle = IGameCycle::Current()) {
        cycle->Skip();
    }
    for (engine::Button* button : {_playButton.get(), _skipButton.get()}) {
        if (button) {
            button->gameObject().SetActive(false);
        }
    }
    if (auto* manager = GetComponentInParent<WindowsController>()) {
        manager->ShowWindow<CoinsCounterWindow>();
    }
    StartRoutine(HandOver());
}

engine::Routine LoseWindow::HandOver() {
    co_await engine::Seconds{0.15};
    OnSkip.Invoke(PLACEMENT_SKIP, ACTION_VIDEO_AD);
    co_await engine::Seconds{1.0};
    if (IGameCycle* cycle = IGameCycle::Current()) {
        cycle->NextLevelAfterSkip();
    }
    Close();
}

} // namespace game
