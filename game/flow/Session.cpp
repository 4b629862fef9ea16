#include "game/flow/Session.h"

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "game/catalogue/LevelSettings.h"
#include "game/catalogue/LocationsSet.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfControlType.h"
#include "game/flow/CameraManager.h"
#include "game/flow/G.h"
#include "game/flow/Level.h"
#include "game/persistence/DailyReward.h"
#include "game/persistence/OfflineEarning.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"
#include "game/services/AudioManager.h"
#include "game/ui/screens/BossWindow.h"
#include "game/ui/screens/ChestsWindow.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/ControlWindows.h"
#include "game/ui/screens/DailyRewardWindow.h"
#include "game/ui/screens/FeverWindow.h"
#include "game/ui/screens/HPBarsWindow.h"
#include "game/ui/screens/KeyCounterWindow.h"
#include "game/ui/screens/LandingForPlayWindow.h"
#include "game/ui/screens/LevelProgressBar.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/screens/OfflineBonusWindow.h"
#include "game/ui/screens/RepeatButtonWindow.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/ui/screens/TargetsWindow.h"
#include "game/ui/screens/WaitingWindow.h"
#include "game/ui/screens/WinWindow.h"
#include "game/ui/windows/WindowsController.h"
#include "game/units/Health.h"
#include "game/units/State.h"
#include "game/units/Unit.h"
#include "game/util/LaunchOptions.h"
#include "game/util/Log.h"

#include <exception>
#include <memory>
#include <optional>

namespace game {

namespace {

const char* START_SOUND = "StartRace";
const char* IN_GAME_MUSIC = "InGameBgr";

std::string ClipName() {
    G* root = G::Instance();
    const LocationConfig* location = root ? root->CurrentLocation() : nullptr;
    return location ? location->clipName : std::string();
}

WindowsController* Windows() {
    G* root = G::Instance();
    return root ? root->Windows() : nullptr;
}

} // namespace

Session::Session(const Session& /*other*/) : Component(), IEarnings() {}

void Session::Awake() {
    Earnings::Of(world()).Attach(*this);
}

void Session::OnDestroy() {
    if (Earnings* earnings = world().GetSystem<Earnings>()) {
        earnings->Detach(*this);
    }
}

void Session::Init(Callback victory, Callback lose) {
    G* root = G::Instance();
    if (root) {
        const std::uint32_t type = root->configs().Get<ConfControlType>("@control_type")->type;
        if (const std::optional<ControlType> scheme = ControlTypeOf(type)) {
            _controlType = *scheme;
        } else {
            // No window would take the player's choice and play would wait for it for good.
            Log::Error("@control_type: type " + std::to_string(type) +
                       " names no control scheme (0 buttons, 1 slider, 2 hold); the buttons are "
                       "used");
            _controlType = ControlType::Buttons;
        }
    }
    _victory = std::move(victory);
    _lose = std::move(lose);
    StartAtLevel(LaunchOptions::Current().level);
}

// The level reports its victory through here, so that the earnings are known to be owed until
// the win window collects them.
void Session::OnLevelWon() {
    _earningsOwed = true;
    if (_victory) {
        _victory();
    }
}

engine::Routine Session::LoadLevel() {
    if (_loading) {
        Log::Error("A level is being built already; another build is refused");
        co_return;
    }
    _loading = true;
    G* root = G::Instance();
    Save* save = root ? root->save() : nullptr;
    WindowsController* windows = Windows();
    if (!root || !save || !windows) {
        Log::Error("Level load: the root object, the save or the windows are missing");
        _loading = false;
        co_return;
    }
    BookOwedEarnings();
    _bookedEarly = false;

    // 1. Nothing plays any more.
    _levelIsReady = false;
    _gameIsOn = false;
    if (AudioManager* audio = AudioManager::instance()) {
        audio->StopAll();
    }
    co_await engine::NextFrame{};

    // 2. The windows go and the black fade comes.
    windows->HideVisibleStack();
    WaitingWindow* waiting = windows->ShowWindow<WaitingWindow>();
    co_await engine::NextFrame{};

    // 3. The location's sky and fog, behind the fade.
    std::string failure;
    try {
        root->Locations().ApplyCurrentLocationSettings(save->TutorialIsOver(), save->LevelNumber(),
                                                       save->TutorialLevelsCount());
    } catch (const std::exception& e) {
        Log::Error(std::string("Level load: no location to show: ") + e.what());
    }
    if (waiting) {
        co_await waiting->FadeOut(FADE_TIME, 1.0f);
    }

    // 4. The old level goes; a new holder takes the location's scenery.
    TryClear();
    engine::GameObject* holder = world().CreateObject(HOLDER_NAME);
    _levelHolder = engine::Ref<engine::GameObject>(holder);
    if (const LocationConfig* location = root->CurrentLocation()) {
        if (location->Environment.empty()) {
            Log::Error("Level load: the location names no environment");
        } else {
            try {
                engine::Assets::Instantiate(location->Environment, holder);
            } catch (const std::exception& e) {
                Log::Error("Level load: the environment " + location->Environment +
                           " was not built: " + e.what());
            }
        }
    }
    co_await engine::NextFrame{};

    // 5. The level, its coins and the agent.
    const LevelPackItem* info = nullptr;
    _levelId = _startLevel ? *_startLevel : save->LevelID();
    try {
        if (!Settings::Levels) {
            throw std::logic_error("the level catalogue is not loaded");
        }
        info = &Settings::Levels->GetLevelByID(_levelId);
        Level* level = CreateLevel(*holder, LEVEL_NAME);
        _level = engine::Ref<Level>(level);
        level->TrySpawnCoins(*holder, [this](int amount) { AddEarnedCoins(amount); });
        _agent = engine::Ref<Unit>(CreateAgent(*holder, AGENT_PATH));
    } catch (const std::exception& e) {
        failure = "level " + std::to_string(_levelId) + " (" +
                  LevelSettings::LevelTemplatePath(_levelId) + "): " + e.what();
    }
    if (!failure.empty()) {
        co_await RecoverFromFailedLoad(failure);
        co_return;
    }
    co_await engine::NextFrame{};

    // 6. The behaviours the level allows.
    if (_agent) {
        _agent->LoadStates(info->Behaviours);
    }
    co_await engine::NextFixedStep{};

    // 7. The level takes the agent; every hit on the agent shakes the camera.
    if (_level && _agent) {
        engine::Ref<Session> self(this);
        _level->Init(
            *_agent,
            [self] {
                if (self) {
                    self->OnLevelWon();
                }
            },
            [self] {
                if (self && self->_lose) {
                    self->_lose();
                }
            });
        if (Health* health = _agent->health()) {
            health->OnDamage.Add(this, [](float) {
                if (CameraManager* cameras = CameraManager::Instance()) {
                    cameras->Shake(1.0f, 1.0f);
                }
            });
        }
    }
    co_await engine::NextFrame{};

    // 8. The agent at the start.
    if (_level && _agent) {
        _agent->transform().SetPosition(_level->StartPosition());
    }
    co_await engine::NextFrame{};

    // 9. The camera follows it, and the fade clears.
    if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->SetMainCameraActive();
        cameras->SetCameraTarget(_agent ? &_agent->transform() : nullptr);
    }
    if (waiting) {
        co_await waiting->FadeOut(FADE_TIME, 0.0f);
    }

    // 10. The menu.
    windows->CloseWindow<WaitingWindow>();
    _loading = false;
    Log::Info("Level " + std::to_string(save->LevelNumber()) + " (id " + std::to_string(_levelId) +
              ") is built");
    StartRoutine(ShowUI());
}

// What could be built goes again, the fade clears and the menu comes back, so the player is
// never left before a black screen; play is refused while no level is built.
engine::Routine Session::RecoverFromFailedLoad(std::string reason) {
    Log::Error("Level load failed: " + reason);
    TryClear();
    _level = {};
    _agent = {};
    WindowsController* windows = Windows();
    WaitingWindow* waiting = windows ? windows->GetWindow<WaitingWindow>() : nullptr;
    if (waiting) {
        co_await waiting->FadeOut(FADE_TIME, 0.0f);
    }
    if (windows) {
        windows->CloseWindow<WaitingWindow>();
    }
    _loading = false;
    StartRoutine(ShowUI());
}

void Session::TryClear() {
    engine::GameObject* holder = _levelHolder.get();
    if (!holder) {
        return;
    }
    for (int i = holder->transform().childCount() - 1; i >= 0; --i) {
        engine::Destroy(&holder->transform().GetChild(i)->gameObject());
    }
    engine::Destroy(holder);
    _levelHolder = {};
}

// The save's level template under the holder, renamed; throws when there is none or it is no
// level.
Level* Session::CreateLevel(engine::GameObject& holder, const std::string& name) {
    const std::shared_ptr<engine::Template> source = LevelSettings::GetLevelTemplate(_levelId);
    if (!source) {
        throw std::logic_error("there is no level template");
    }
    engine::GameObject* object = engine::Assets::Instantiate(*source, &holder);
    object->SetName(name);
    Level* level = object->GetComponent<Level>();
    if (!level) {
        engine::Destroy(object);
        throw std::logic_error("the template has no Level component at its root");
    }
    return level;
}

Unit* Session::CreateAgent(engine::GameObject& holder, const std::string& path) {
    std::shared_ptr<engine::Template> source;
    try {
        source = engine::Assets::LoadTemplate(path);
    } catch (const std::exception& e) {
        Log::Error(std::string("CreateAgent load null: ") + e.what());
    }
    if (!source) {
        Log::Error("CreateAgent load null");
        throw std::logic_error("no agent template " + path);
    }
    engine::GameObject* object = engine::Assets::Instantiate(*source, &holder, AGENT_PARKING,
                                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Unit* agent = object->GetComponent<Unit>();
    if (!agent) {
        throw std::logic_error("the agent template " + path + " has no Unit");
    }
    return agent;
}

engine::Routine Session::ShowUI() {
    WindowsController* windows = Windows();
    G* root = G::Instance();
    Save* save = root ? root->save() : nullptr;
    if (!windows || !save) {
        co_return;
    }
    // The key counter counts the level's keys with the save's.
    KeyCounterWindow::SessionKeys() = [self = engine::Ref<Session>(this)] {
        return self ? self->EarnedKeys() : 0;
    };
    // Three keys open the chests window first; it shows the main window when it closes.
    if (save->KeysCountIsFull()) {
        if (windows->ShowWindow<ChestsWindow>(std::make_shared<ChestsGenerator>())) {
            co_await windows->WaitForWindowClose<ChestsWindow>();
        }
    }
    if (MainWindow* main = windows->GetOrCreateWindow<MainWindow>()) {
        main->SetCurrentLevelText(int(save->LevelNumber()));
        main->Show();
    }
    windows->ShowWindow<CoinsCounterWindow>();
    _levelIsReady = static_cast<bool>(_level);
    co_await OfferTimeRewards();
}

// Once a run, over the first menu after the tutorial: the offline bonus when one is waiting,
// then today's daily gift when it is waiting, one after the other.
engine::Routine Session::OfferTimeRewards() {
    static bool offered = false;
    G* root = G::Instance();
    WindowsController* windows = Windows();
    const Save* save = root ? root->save() : nullptr;
    // A first run and the tutorial are left alone: the new player rides first, and the gifts
    // wait for a later run (day 0 and the offline clock keep).
    if (offered || !root || !windows || !save || Settings::is_first_run ||
        !save->TutorialIsOver()) {
        co_return;
    }
    offered = true;
    if (OfflineEarning* offline = root->offlineReward(); offline && offline->HasBonus()) {
        const int bonus = offline->CalculateBonus();
        if (bonus > 0 && windows->ShowWindow<OfflineBonusWindow>(bonus)) {
            co_await windows->WaitForWindowClose<OfflineBonusWindow>();
        }
    }
    if (DailyReward* daily = root->dailyReward(); daily && daily->HasRewardNotReceived()) {
        windows->ShowWindow<DailyRewardWindow>(daily);
    }
}

engine::Routine Session::Play() {
    WindowsController* windows = Windows();
    G* root = G::Instance();
    Save* save = root ? root->save() : nullptr;
    Unit* agent = _agent.get();
    if (!windows || !save || !agent || !_level) {
        Log::Error("Play: no level is built");
        co_return;
    }
    // 1. The menu goes.
    _gameIsOn = true;
    if (MainWindow* main = windows->GetWindow<MainWindow>()) {
        main->Hide();
    }
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play(START_SOUND);
    }
    if (CoinsCounterWindow* counter = windows->GetWindow<CoinsCounterWindow>()) {
        counter->Hide();
    }

    // 2. The controls; in the tutorial the hint waits for the first choice.
    const bool hint = !save->TutorialIsOver() && _controlType != ControlType::Hold;
    if (hint) {
        windows->ShowWindow<LandingForPlayWindow>();
    }
    ShowControlWindow(*agent);
    if (hint) {
        co_await WaitForSetPlayerBehaviour();
        if (LandingForPlayWindow* window = windows->GetWindow<LandingForPlayWindow>()) {
            window->Hide();
        }
    }
    agent = _agent.get();
    if (!agent || !_level) {
        co_return; // the level went while the hint was up
    }

    // 3. The heads-up windows and the music.
    windows->ShowWindow<FeverWindow>(agent);
    windows->ShowWindow<HPBarsWindow>();
    // The agent's identifier made the agent the markers' owner when it was built; the markers
    // come up with the rest of the heads-up display, not over the menu.
    windows->ShowWindow<TargetsWindow>();
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play(IN_GAME_MUSIC + ClipName());
    }

    // 4. The boss's bar or the level's progress, then the level.
    if (const LevelPackItem* info =
            Settings::Levels ? Settings::Levels->FindLevelByID(_levelId) : nullptr) {
        ShowBossOrProgress(*info);
    }
    windows->ShowWindow<RepeatButtonWindow>();
    _level->Play();
}

void Session::ShowBossOrProgress(const LevelPackItem& info) {
    WindowsController* windows = Windows();
    if (!info.IsBossLevel) {
        windows->ShowWindow<LevelProgressBar>();
        return;
    }
    engine::GameObject* tagged = world().FindWithTag(Unit::BOSS_TAG);
    Unit* boss = tagged ? tagged->GetComponent<Unit>() : nullptr;
    if (!boss) {
        Log::Error("Level " + std::to_string(_levelId) +
                   " is a boss level without a unit tagged \"" + Unit::BOSS_TAG + "\"");
        return;
    }
    if (BossWindow* window = windows->GetOrCreateWindow<BossWindow>()) {
        window->SetHealth(boss);
        window->Show();
    }
}

// The window of the configured scheme, with the agent's behaviours; its choice changes the
// agent's behaviour.
void Session::ShowControlWindow(Unit& agent) {
    ControlWindow* window =
        game::ShowControlWindow(*Windows(), _controlType, agent.states(), &agent);
    if (!window) {
        return;
    }
    engine::Ref<Unit> target(&agent);
    window->OnButtonClick().Add(this, [target](const std::shared_ptr<State>& state) {
        if (target && state) {
            target->ChangeState(state);
        }
    });
}

engine::Routine Session::WaitForSetPlayerBehaviour() {
    engine::Ref<Unit> agent = _agent;
    if (!agent) {
        co_return;
    }
    auto changed = std::make_shared<bool>(false);
    agent->OnChangeState.Add(changed.get(), [changed] { *changed = true; });
    while (!*changed && agent) {
        co_await engine::NextFrame{};
    }
    if (agent) {
        agent->OnChangeState.Remove(changed.get());
    }
}

void Session::collectLevelCoins(std::string placement, std::string action) {
    G* root = G::Instance();
    Save* save = root ? root->save() : nullptr;
    if (!save) {
        return;
    }
    // After an early booking there is only what came in since (a rewarded multiplier).
    const bool nothingLeft = _bookedEarly && _earnedCoins == 0 && _earnedKeys == 0;
    if (!nothingLeft) {
        engine::AnalyticsClient::Shared().AddResourceEvent(
            engine::ResourceFlow::Source, G::CURRENCY_GOLD, float(_earnedCoins), placement, action);
    }
    save->ChangeCoinsAmount(_earnedCoins);
    if (WindowsController* windows = Windows()) {
        if (CoinsCounterWindow* counter = windows->GetWindow<CoinsCounterWindow>()) {
            counter->UpdateCoinCounter();
        }
    }
    _earnedCoins = 0;
    if (_earnedKeys > 0) {
        save->ChangeKeysAmount(_earnedKeys);
        _earnedKeys = 0;
    }
    save->Update();
    _earningsOwed = false;
}

void Session::resetEarns() {
    _earnedCoins = 0;
    _earnedKeys = 0;
    _earningsOwed = false;
}

// A won level's coins and keys go into the save now, as the collect would book them.
void Session::BookOwedEarnings() {
    if (!_earningsOwed) {
        return;
    }
    collectLevelCoins(WinWindow::PLACEMENT_REWARD, G::ACTION_CLAIM);
    _bookedEarly = true;
    Log::Info("The won level's earnings are booked before the collect");
}

void Session::OnApplicationPause(bool paused) {
    if (paused) {
        BookOwedEarnings();
    }
}

void Session::OnApplicationQuit() {
    BookOwedEarnings();
}

} // namespace game
