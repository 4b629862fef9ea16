/*
 * Runs the end of a lost level, which the player leaves by a retry or by skipping the level for a
 * rewarded video. OnShowed resets buttons and flags, then Update polls for a video and starts the
 * pulse. A tap goes to TryAgain, or through AskSkip and the video's callback to SkipLevel, which
 * hands the rest to the HandOver routine. The _leaving flag lets one way out win per show, and
 * _pulsing keeps a second pulse from starting; OnShowed clears both, as the same window serves
 * later defeats.
 */
#include "game/ui/screens/LoseWindow.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/services/ADsManager.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/IGameCycle.h"
#include "game/ui/screens/ScreenCoins.h"
#include "game/ui/windows/WindowsController.h"
#include "game/util/Log.h"
#include "game/util/Tween.h"

#include <glm/common.hpp>

namespace game {

namespace {

// A full beat is two legs of 0.33, each followed by a rest of 0.1, so it takes 0.86.
constexpr float PULSE_SCALE = 1.1f;
constexpr float PULSE_TIME = 0.33f;
constexpr float PULSE_REST = 0.1f;
constexpr float COINS_TAKE_OFF = 0.15f;
constexpr float AFTER_PAYOUT = 1.0f;

// Goes one level deep: direct children are switched on, deeper objects keep their own state.
void ShowWithChildren(engine::GameObject& object) {
    object.SetActive(true);
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        object.transform().GetChild(i)->gameObject().SetActive(true);
    }
}

} // namespace

// The events and flags are not copied, so a copy starts with _leaving and _pulsing false.
LoseWindow::LoseWindow(const LoseWindow& other)
    : StackedWindow<ParameterlessWindow>(other), _playButton(other._playButton),
      _skipButton(other._skipButton), _skipIcon(other._skipIcon), _loadIcon(other._loadIcon) {}

void LoseWindow::Reflect(engine::Reflector& r) {
    r.Field("playButton", _playButton);
    r.Field("skipButton", _skipButton);
    r.Field("skipIcon", _skipIcon);
    r.Field("loadIcon", _loadIcon);
}

void LoseWindow::OnInit() {
    // Removing first keeps a repeated init from binding a handler twice, which would run it twice
    // per tap.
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
    _leaving = false;
    _pulsing = false;
    if (engine::Button* skip = _skipButton.get()) {
        skip->gameObject().SetActive(ADsManager::RewardedOffersShown());
        // The offer starts disabled, which is what makes Update poll for a video. The scale is
        // reset because a pulse may have been stopped halfway through a leg.
        skip->SetInteractable(false);
        skip->transform().SetLocalScale(glm::vec3(1.0f));
    }
    if (engine::Button* play = _playButton.get()) {
        ShowWithChildren(play->gameObject());
        play->SetInteractable(true);
    }
}

// The skip offer takes taps only while a video is ready; it shows the video icon then and the
// loading icon otherwise, and pulses while it can be taken.
void LoseWindow::Update() {
    engine::Button* skip = _skipButton.get();
    engine::Button* play = _playButton.get();
    if (!skip || _leaving || !skip->gameObject().activeSelf()) {
        return;
    }
    // Once both buttons take taps, polling stops. It resumes when the offer is disabled again, as
    // the second callback in AskSkip does.
    if (play && play->interactable() && skip->interactable()) {
        return;
    }
    const ADsManager* ads = ADsManager::Instance();
    const bool ready = ads && ads->HasRewardVideo();
    skip->SetInteractable(ready);
    if (engine::GameObject* icon = _skipIcon.get()) {
        icon->SetActive(ready);
    }
    if (engine::GameObject* icon = _loadIcon.get()) {
        icon->SetActive(!ready);
    }
    if (ready && !_pulsing) {
        _pulsing = true;
        StartRoutine(SkipPulse());
    }
}

// The active check comes once per beat, so a beat that has begun runs through both legs before the
// loop can end. Halfway through the growing leg the scale is mix(1.0, 1.1, 0.5) = 1.05.
engine::Routine LoseWindow::SkipPulse() {
    while (gameObject().activeInHierarchy()) {
        for (const auto& [from, to] :
             {std::pair{1.0f, PULSE_SCALE}, std::pair{PULSE_SCALE, 1.0f}}) {
            co_await Tween::Animate(PULSE_TIME, [this, from, to](float t) {
                if (engine::Button* button = _skipButton.get()) {
                    button->transform().SetLocalScale(glm::vec3(glm::mix(from, to, t)));
                }
            });
            co_await engine::Seconds{PULSE_REST};
        }
    }
    _pulsing = false;
}

void LoseWindow::TryAgain() {
    if (_leaving) {
        return;
    }
    // Set before the level is built, so a second tap, or a video reward arriving later, finds the
    // flag and does nothing.
    _leaving = true;
    if (engine::Button* play = _playButton.get()) {
        play->SetInteractable(false);
    }
    if (IGameCycle* cycle = IGameCycle::Current()) {
        cycle->CreateLevel();
    } else {
        Log::Error("LoseWindow: try again without a game cycle");
    }
    OnTryAgain.Invoke();
}

void LoseWindow::AskSkip() {
    ADsManager* ads = ADsManager::Instance();
    if (!ads || _leaving) {
        return;
    }
    // The video outlasts this call and the window may be gone when it ends, so the callbacks hold
    // a checked reference instead of a bare this.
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
    // AskSkip does not set _leaving, so try again can still be taken while the video is pending;
    // in that case the reward changes nothing here.
    if (_leaving) {
        return;
    }
    _leaving = true;
    if (IGameCycle* cycle = IGameCycle::Current()) {
        cycle->Skip();
    }
    for (engine::Button* button : {_playButton.get(), _skipButton.get()}) {
        if (button) {
            button->gameObject().SetActive(false);
        }
    }
    // Must come before StartRoutine, or it would stop HandOver as well. The pulse is cut off
    // before its last line, so _pulsing stays true until the next OnShowed.
    StopAllRoutines();
    StartRoutine(HandOver());
}

// The coins collected before the defeat fly into the counter and are booked; then the save moves
// on and the next level is built. The window hides rather than closes, so that the session's
// handlers stay on the one lose window of the run.
engine::Routine LoseWindow::HandOver() {
    auto* windows = GetComponentInParent<WindowsController>();
    CoinsCounterWindow* counter = windows ? windows->ShowWindow<CoinsCounterWindow>() : nullptr;
    const engine::Button* play = _playButton.get();
    ScreenCoins& coins = ScreenCoins::On(gameObject());
    // The coins start from the play button's place, which is still readable although SkipLevel has
    // switched the button off; without a button they start from the window's own position.
    coins.Init(ScreenCoins::REWARD_COINS,
               play ? play->transform().position() : transform().position());
    co_await engine::Seconds{COINS_TAKE_OFF};
    co_await coins.MoveCoins(counter);
    // Raised only after the coin flight has ended, and a second before the next level is asked
    // for, so handlers run while the old level is still the current one.
    OnSkip.Invoke(PLACEMENT_SKIP, ACTION_VIDEO_AD);
    co_await engine::Seconds{AFTER_PAYOUT};
    if (IGameCycle* cycle = IGameCycle::Current()) {
        cycle->NextLevelAfterSkip();
    }
    Hide();
}

} // namespace game
