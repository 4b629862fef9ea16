/*
 * Sets up an economy scene by itself. Start loads the shared configs and settings if they are
 * absent, builds the save, adjusts it to the scene's fields, creates the daily and offline objects
 * from the result and brings up the window manager. OpenLater then shows the window named by
 * _open. The order matters: the save must exist before DailyReward is given it, and the objects
 * the windows are fed from must exist before the routine runs.
 */
#include "game/ui/screens/EconomyShowcase.h"

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Reflect.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/catalogue/MaxSpeedBuff.h"
#include "game/catalogue/ShopConfig.h"
#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfDailyRewards.h"
#include "game/economy/ChestsGenerator.h"
#include "game/economy/RewardedVideo.h"
#include "game/persistence/DailyReward.h"
#include "game/persistence/OfflineEarning.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"
#include "game/ui/screens/ChestsWindow.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/DailyRewardWindow.h"
#include "game/ui/screens/KeyCounterWindow.h"
#include "game/ui/screens/OfflineBonusWindow.h"
#include "game/ui/screens/Shop.h"
#include "game/util/Log.h"

#include <chrono>

namespace game {

EconomyShowcase::EconomyShowcase() = default;
EconomyShowcase::~EconomyShowcase() = default;
// The save, daily and offline objects belong to one instance; a copy starts without them and makes
// its own in Start.
EconomyShowcase::EconomyShowcase(const EconomyShowcase& other)
    : engine::Component(other), _windows(other._windows), _coins(other._coins), _keys(other._keys),
      _speedLevel(other._speedLevel), _offlineHours(other._offlineHours),
      _videoReady(other._videoReady), _open(other._open) {}

void EconomyShowcase::Reflect(engine::Reflector& r) {
    r.Field("windows", _windows);
    r.Field("coins", _coins);
    r.Field("keys", _keys);
    r.Field("speedLevel", _speedLevel);
    r.Field("offlineHours", _offlineHours);
    r.Field("videoReady", _videoReady);
    r.Field("open", _open);
}

void EconomyShowcase::Start() {
    // Configs that are already set are kept, and the bundle is read only when there are none.
    if (!Configs::Game()) {
        auto configs = std::make_shared<Configs>();
        configs->Load(std::make_unique<BufferStream>(
            engine::Assets::ReadBytes("ext_config/configs/packed_bundle")));
        Configs::SetGame(configs);
    }
    if (!Settings::Buffs || !Settings::Levels) {
        Settings::Load(*Configs::Game());
    }
    engine::Localization::EnsureLoaded();
    // Only a store without a clock gets one: with _offlineHours at 3 it is set three hours back,
    // and a stored time is left alone.
    if (_offlineHours > 0 && !engine::PlayerPrefs::HasKey(OfflineEarning::TIME_KEY)) {
        engine::PlayerPrefs::SetString(
            OfflineEarning::TIME_KEY,
            engine::Clock::Format(engine::Clock::Now() - std::chrono::hours(_offlineHours)));
    }
    _save = std::make_unique<Save>();
    const std::shared_ptr<const ItemsSet> all = ItemCatalogue::AllItems();
    // Capturing the pointer by value keeps the catalogue alive as long as any copy of the lookup.
    // Without a catalogue it answers null.
    const auto lookup = [all](int id) -> Save::Item {
        return all ? all->GetConfigFromID(id) : nullptr;
    };
    _save->RestoreItems(lookup);
    if (const auto defaults = ItemCatalogue::DefaultItems()) {
        const auto items = defaults->GetAllConfigs();
        _save->GrantDefaultItems(std::vector<Save::Item>(items.begin(), items.end()));
    }
    // Coins are only ever raised: with _coins at 500, a balance of 200 gains 300 and one of 800
    // stays.
    if (int(_save->Coins()) < _coins) {
        _save->ChangeCoinsAmount(_coins - int(_save->Coins()));
    }
    // Keys are set exactly, up or down: with _keys at 2 and five held, the change is -3. Zero is a
    // real request and takes them all.
    if (_keys >= 0) {
        _save->ChangeKeysAmount(_keys - int(_save->Keys()));
    }
    _save->Update();
    if (_speedLevel >= 0) {
        engine::PlayerPrefs::SetInt(MaxSpeedBuff::CLASS_NAME, _speedLevel);
    }
    if (_videoReady) {
        RewardedVideo::SetStandIn([] { return true; });
    }
    // _daily is declared after _save, so it is destroyed first, while the save it was given still
    // exists.
    _daily = std::make_unique<DailyReward>(Configs::Game()->Get<ConfDailyRewards>("@daily_rewards"),
                                           *_save, lookup);
    _offline = std::make_unique<OfflineEarning>();
    if (WindowsController* windows = _windows.get()) {
        windows->Init();
        windows->ShowWindow<CoinsCounterWindow>();
    }
    StartRoutine(OpenLater());
}

// A frame later, when the scene's interface has woken.
engine::Routine EconomyShowcase::OpenLater() {
    co_await engine::NextFrame{};
    // Fetched after the wait, so a manager that went away during that frame ends the routine
    // quietly.
    WindowsController* windows = _windows.get();
    if (!windows) {
        co_return;
    }
    if (_open == "Shop") {
        windows->ShowWindow<Shop>();
    } else if (_open == "Chests") {
        windows->ShowWindow<ChestsWindow>(std::make_shared<ChestsGenerator>());
    } else if (_open == "Daily") {
        windows->ShowWindow<DailyRewardWindow>(_daily.get());
    } else if (_open == "Offline") {
        windows->ShowWindow<OfflineBonusWindow>(_offline->CalculateBonus());
    } else if (_open == "Keys") {
        // An empty name opens nothing silently, while an unknown one is logged below.
        windows->ShowWindow<KeyCounterWindow>();
    } else if (!_open.empty()) {
        Log::Error("EconomyShowcase: no window \"" + _open + "\" to open");
    }
}

void EconomyShowcase::OnDestroy() {
    if (_videoReady) {
        RewardedVideo::SetStandIn({});
    }
}

} // namespace game
