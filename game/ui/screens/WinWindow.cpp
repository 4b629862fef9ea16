#include "game/ui/screens/WinWindow.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/services/ADsManager.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/IGameCycle.h"
#include "game/ui/screens/ScreenCoins.h"
#include "game/ui/windows/WindowsController.h"
#include "game/util/Tween.h"

#include <glm/common.hpp>

namespace game {

namespace {

constexpr float PULSE_SCALE = 1.1f;
constexpr float PULSE_TIME = 0.33f;
constexpr float PULSE_REST = 0.1f;
constexpr float COUNTDOWN_STEP = 1.0f;
const engine::Color COUNTDOWN_RED{0.94f, 0.21f, 0.27f, 1.0f};
const engine::Color COUNTDOWN_DONE{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

WinWindow::WinWindow(const WinWindow& other)
    : StackedWindow<ParameterlessWindow>(other), _coinsCount(other._coinsCount),
      _receivedCoinsContainer(other._receivedCoinsContainer), _collectButton(other._collectButton),
      _rewardButton(other._rewardButton), _rewardText(other._rewardText),
      _rewardTimeFiller(other._rewardTimeFiller), _rewardIcon(other._rewardIcon),
      _loadIcon(other._loadIcon) {}

void WinWindow::Reflect(engine::Reflector& r) {
    r.Field("coinsCount", _coinsCount);
    r.Field("receivedCoinsContainer", _receivedCoinsContainer);
    r.Field("collectButton", _collectButton);
    r.Field("rewardButton", _rewardButton);
    r.Field("rewardText", _rewardText);
    r.Field("rewardTimeFiller", _rewardTimeFiller);
    r.Field("rewardIcon", _rewardIcon);
    r.Field("loadIcon", _loadIcon);
}

void WinWindow::OnInit() {
    Unbind();
    if (engine::Button* collect = _collectButton.get()) {
        collect->onClick.Add(this, &WinWindow::Collect);
    }
    if (engine::Button* reward = _rewardButton.get()) {
        reward->onClick.Add(this, &WinWindow::TakeReward);
    }
}

void WinWindow::Unbind() {
    if (engine::Button* collect = _collectButton.get()) {
        collect->onClick.Remove(this, &WinWindow::Collect);
    }
    if (engine::Button* reward = _rewardButton.get()) {
        reward->onClick.Remove(this, &WinWindow::TakeReward);
    }
}

void WinWindow::OnDestroy() {
    Unbind();
}

void WinWindow::SetEarnedCoinsText(int value) {
    _earnedCoins = value;
    if (engine::Text* text = _coinsCount.get()) {
        text->SetText(std::string("+").append(std::to_string(value)));
    }
}

// The coins shown are what the level's finish handed the window (the session's coins then), so
// the window says what the level pays even if the game books the payout early.
//
// Each win starts its own offer: a multiplier spent on the last win, or its "video_ad", would
// otherwise carry over and a plain collect would be reported as paid by a video.
void WinWindow::OnShowed() {
    _handingOver = false;
    _pulsing = false;
    _rewardPower = START_REWARD_POWER;
    action_type = ACTION_CLAIM;
    SetEarnedCoinsText(_earnedCoins);
    SetCoinsShown(true);
    if (engine::Button* reward = _rewardButton.get()) {
        reward->gameObject().SetActive(false);
        reward->transform().SetLocalScale(glm::vec3(1.0f));
    }
    if (engine::Button* collect = _collectButton.get()) {
        collect->gameObject().SetActive(true);
        collect->SetInteractable(true);
    }
    if (ADsManager::RewardedOffersShown()) {
        StartRewardOffer();
    }
}

void WinWindow::SetCoinsShown(bool shown) {
    if (engine::GameObject* frame = _receivedCoinsContainer.get()) {
        frame->SetActive(shown);
    }
    if (engine::Text* text = _coinsCount.get()) {
        text->gameObject().SetActive(shown);
    }
}

CoinsCounterWindow* WinWindow::Counter() const {
    auto* windows = GetComponentInParent<WindowsController>();
    return windows ? windows->ShowWindow<CoinsCounterWindow>() : nullptr;
}

void WinWindow::Collect() {
    if (_handingOver) {
        return;
    }
    _handingOver = true;
    SetCoinsShown(false);
    for (engine::Button* button : {_rewardButton.get(), _collectButton.get()}) {
        if (button) {
            button->gameObject().SetActive(false);
        }
    }
    StopAllRoutines();
    StartRoutine(HandOver());
}

// The coins spring up where the earned coins were shown and fly into the counter; then they are
// handed over, the counter counts them in, and the window hides (the game cycle builds the next
// level on that).
engine::Routine WinWindow::HandOver() {
    CoinsCounterWindow* counter = Counter();
    const engine::GameObject* frame = _receivedCoinsContainer.get();
    ScreenCoins& coins = ScreenCoins::On(gameObject());
    coins.Init(ScreenCoins::REWARD_COINS,
               frame ? frame->transform().position() : transform().position());
    co_await engine::Seconds{COINS_TAKE_OFF};
    co_await coins.MoveCoins(counter);
    OnCoinsCollect.Invoke(PLACEMENT_REWARD, action_type);
    co_await engine::Seconds{AFTER_PAYOUT};
    Hide();
}

void WinWindow::StartRewardOffer() {
    StartRoutine(OfferRoutine());
}

// The collect button waits while the multiplier counts down, so the offer is seen first.
engine::Routine WinWindow::OfferRoutine() {
    if (engine::Button* collect = _collectButton.get()) {
        collect->gameObject().SetActive(false);
        collect->SetInteractable(false);
    }
    SetCoinsShown(true);
    _rewardButtonRoutine = StartRoutine(UpdateRewardButton());
    co_await engine::Seconds{OFFER_HOLDS_COLLECT};
    if (engine::Button* collect = _collectButton.get(); collect && !_handingOver) {
        collect->gameObject().SetActive(true);
        collect->SetInteractable(true);
    }
}

// The button takes taps only while a video is ready, with the ready icon; otherwise it shows the
// loading icon and looks again every frame.
engine::Routine WinWindow::UpdateRewardButton() {
    engine::Button* reward = _rewardButton.get();
    if (!reward) {
        co_return;
    }
    reward->gameObject().SetActive(true);
    while (true) {
        const ADsManager* ads = ADsManager::Instance();
        const bool ready = ads && ads->HasRewardVideo();
        if (engine::Button* button = _rewardButton.get()) {
            button->SetInteractable(ready);
        }
        if (engine::GameObject* icon = _rewardIcon.get()) {
            icon->SetActive(ready);
        }
        if (engine::GameObject* icon = _loadIcon.get()) {
            icon->SetActive(!ready);
        }
        if (ready) {
            if (!_pulsing) {
                _pulsing = true;
                StartRoutine(RewardPulse());
                _countdown = StartRoutine(RewardPowerReduce());
            }
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine WinWindow::RewardPulse() {
    while (gameObject().activeInHierarchy()) {
        for (const auto& [from, to] :
             {std::pair{1.0f, PULSE_SCALE}, std::pair{PULSE_SCALE, 1.0f}}) {
            co_await Tween::Animate(PULSE_TIME, [this, from, to](float t) {
                if (engine::Button* button = _rewardButton.get()) {
                    button->transform().SetLocalScale(glm::vec3(glm::mix(from, to, t)));
                }
            });
            co_await engine::Seconds{PULSE_REST};
        }
    }
    _pulsing = false;
}

void WinWindow::ShowRewardPower(const engine::Color& color) {
    if (engine::Text* text = _rewardText.get()) {
        text->SetText(std::string("x").append(std::to_string(_rewardPower)));
        text->SetColor(color);
    }
}

// From five the player sees x5, x4 and x3 a second each; the countdown stops at x2.
engine::Routine WinWindow::RewardPowerReduce() {
    ShowRewardPower(COUNTDOWN_RED);
    if (engine::Image* bar = _rewardTimeFiller.get()) {
        bar->SetColor(COUNTDOWN_RED);
        bar->SetFillAmount(0.0f);
    }
    co_await engine::Seconds{PULSE_TIME};
    while (_rewardPower > LOWEST_REWARD_POWER) {
        ShowRewardPower(COUNTDOWN_RED);
        const float from = _rewardTimeFiller ? _rewardTimeFiller->fillAmount() : 0.0f;
        co_await Tween::Animate(COUNTDOWN_STEP, [this, from](float t) {
            if (engine::Image* bar = _rewardTimeFiller.get()) {
                bar->SetFillAmount(glm::mix(from, 1.0f, t));
            }
        });
        if (engine::Image* bar = _rewardTimeFiller.get()) {
            bar->SetFillAmount(0.0f);
        }
        --_rewardPower;
    }
    ShowRewardPower(COUNTDOWN_DONE);
}

void WinWindow::TakeReward() {
    if (_handingOver) {
        return;
    }
    StopRoutine(_countdown);
    ADsManager* ads = ADsManager::Instance();
    if (!ads) {
        return;
    }
    engine::Ref<WinWindow> self(this);
    ads->ShowRewardVideo(
        PLACEMENT_WIN,
        [self] {
            if (self) {
                self->OnRewardVideoWatched();
            }
        },
        [self] {
            if (self && self->gameObject().activeInHierarchy()) {
                self->StopRoutine(self->_rewardButtonRoutine);
                self->_rewardButtonRoutine = self->StartRoutine(self->UpdateRewardButton());
            }
        });
}

// The level pays the multiplier's times its coins: what it earned is already the session's, so
// the video adds the rest, and the window shows that extra.
void WinWindow::OnRewardVideoWatched() {
    if (_handingOver) {
        return;
    }
    _handingOver = true;
    SetCoinsShown(false);
    for (engine::Button* button : {_collectButton.get(), _rewardButton.get()}) {
        if (button) {
            button->gameObject().SetActive(false);
        }
    }
    action_type = ACTION_VIDEO_AD;
    const int extra = _earnedCoins * (_rewardPower - 1);
    if (IGameCycle* cycle = IGameCycle::Current()) {
        cycle->AddEarnedCoins(extra);
    }
    SetEarnedCoinsText(extra);
    StopAllRoutines();
    StartRoutine(HandOver());
}

} // namespace game
