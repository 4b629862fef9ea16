#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <string>

namespace game {

class CoinsCounterWindow;

// The end of a won level: the coins earned in it ("+{0}") and the collect button. Collect flies a
// handful of coins into the coin counter, hands the level's coins and keys over (OnCoinsCollect,
// which the session pays into the save), and then hides the window, which builds the next level.
//
// The rewarded multiplier (watch a video, the level pays up to five times its coins, counting
// down to twice) is offered only while the advertising manager can ever offer a video; with no
// advertising service connected the window never shows it.
class WinWindow : public StackedWindow<ParameterlessWindow> {
public:
    static constexpr const char* PLACEMENT_REWARD = "reward";
    static constexpr const char* PLACEMENT_WIN = "win";
    static constexpr const char* ACTION_CLAIM = "claim";
    static constexpr const char* ACTION_VIDEO_AD = "video_ad";
    static constexpr int START_REWARD_POWER = 5;
    static constexpr int LOWEST_REWARD_POWER = 2;
    static constexpr float COINS_TAKE_OFF = 0.15f; // seconds from the tap to the coins' flight
    static constexpr float AFTER_PAYOUT = 1.0f;    // seconds the counter is watched after it
    static constexpr float OFFER_HOLDS_COLLECT = 3.0f;

    WinWindow() = default;
    WinWindow(const WinWindow& other); // designer settings only, no listeners

    // (placement, action): the level's coins are handed over.
    engine::Event<std::string, std::string> OnCoinsCollect;

    // The coins earned in the level, shown as "+{0}".
    void SetEarnedCoinsText(int value);
    int earnedCoins() const { return _earnedCoins; }
    const std::string& actionType() const { return action_type; }
    int rewardPower() const { return _rewardPower; }
    bool isHandingOver() const { return _handingOver; }

    // What the collect button does: the coins fly to the counter and are handed over, then the
    // window hides. A second tap does nothing.
    void Collect();

    // The multiplier offer: the collect button waits three seconds while the reward button
    // counts its multiplier down. The window starts it when it is shown only while videos can be
    // offered.
    void StartRewardOffer();
    // What the reward button does: the countdown stops at the multiplier shown and a video is
    // asked for.
    void TakeReward();
    // The video paid: the level pays the multiplier's times its coins, handed over as by collect.
    void OnRewardVideoWatched();

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;

private:
    engine::Routine HandOver();
    engine::Routine OfferRoutine();
    engine::Routine UpdateRewardButton();
    engine::Routine RewardPulse();
    engine::Routine RewardPowerReduce();
    void ShowRewardPower(const engine::Color& color);
    void SetCoinsShown(bool shown);
    void Unbind();
    CoinsCounterWindow* Counter() const;

    engine::ObjectRef<engine::Text> _coinsCount;
    engine::ObjectRef<engine::GameObject> _receivedCoinsContainer;
    engine::ObjectRef<engine::Button> _collectButton;
    engine::ObjectRef<engine::Button> _rewardButton;
    engine::ObjectRef<engine::Text> _rewardText;
    engine::ObjectRef<engine::Image> _rewardTimeFiller;
    engine::ObjectRef<engine::GameObject> _rewardIcon;
    engine::ObjectRef<engine::GameObject> _loadIcon;
    int _earnedCoins = 0;
    int _rewardPower = START_REWARD_POWER; // the multiplier offered, from five down to two
    bool _handingOver = false;             // the coins are on their way
    bool _pulsing = false;
    engine::RoutineHandle _countdown;
    engine::RoutineHandle _rewardButtonRoutine;
    std::string action_type = ACTION_CLAIM; // "video_ad" after a video paid the multiplier
};

} // namespace game
