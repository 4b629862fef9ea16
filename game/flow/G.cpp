#include "game/flow/G.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/locale/Localization.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/SocialClient.h"
#include "game/catalogue/LevelSettings.h"
#include "game/catalogue/LocationAppearance.h"
#include "game/catalogue/LocationsSet.h"
#include "game/catalogue/ShopConfig.h"
#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfDailyRewards.h"
#include "game/config/records/ConfStatistics.h"
#include "game/flow/GameCycle.h"
#include "game/flow/Session.h"
#include "game/persistence/DailyReward.h"
#include "game/persistence/OfflineEarning.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"
#include "game/services/ADsManager.h"
#include "game/services/AnalyticsStartup.h"
#include "game/services/AttributionConversions.h"
#include "game/services/AttributionStatistics.h"
#include "game/services/LocalizedNotificationTexts.h"
#include "game/services/NotificationController.h"
#include "game/services/Reviewer.h"
#include "game/services/ServiceSettings.h"
#include "game/services/ServicesStartup.h"
#include "game/services/VibrationHelper.h"
#include "game/ui/screens/LoadWindow.h"
#include "game/ui/windows/WindowsController.h"
#include "game/util/LaunchOptions.h"
#include "game/util/Log.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>

namespace game {

namespace {

G* instance = nullptr;

} // namespace

// The bundle object exists from the start, so that configs() is never absent; Awake fills it.
G::G() : _configs(std::make_shared<Configs>()) {}

G::G(const G& other)
    : Component(), _windowsTemplate(other._windowsTemplate),
      _gameCycleTemplate(other._gameCycleTemplate), _configs(std::make_shared<Configs>()) {}

G::~G() {
    if (instance == this) {
        instance = nullptr;
    }
    if (Configs::Game() == _configs.get()) {
        Configs::SetGame(nullptr);
    }
}

G* G::Instance() {
    return instance;
}

void G::Register() {
    engine::RegisterComponent<G>("G");
}

void G::Reflect(engine::Reflector& r) {
    r.Field("windowsTemplate", _windowsTemplate);
    r.Field("gameCycleTemplate", _gameCycleTemplate);
}

void G::Awake() {
    if (instance && instance != this) {
        // The game loads no second scene, so only a designer's mistake brings a second root here.
        Log::Error("A second root object G was created; it is removed");
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    try {
        CreateServices();
    } catch (const std::exception& e) {
        // Nothing can run without these services: end the run, and let the world report the hook.
        Log::Error(std::string("Start-up failed: ") + e.what());
        engine::Application::Quit();
        throw;
    }
}

// The creation steps in their order: bundle, settings (with the catalogues), save, the window
// manager and the game cycle from their templates, the level events' analytics. The service
// clients and the translations are opened beside them.
void G::CreateServices() {
    const std::vector<std::uint8_t> bundle = engine::Assets::ReadBytes(BUNDLE_PATH);
    _configs->Load(std::make_unique<BufferStream>(bundle));
    Configs::SetGame(_configs);
    Settings::Load(*_configs);
    if (const std::optional<int> level = LaunchOptions::Current().level;
        level && (!Settings::Levels || !Settings::Levels->FindLevelByID(*level))) {
        throw std::runtime_error("--level " + std::to_string(*level) +
                                 ": no level with this id in the level catalogue");
    }
    _save = std::make_unique<Save>();
    RestoreItems();

    const std::filesystem::path dataFolder = engine::Application::persistentDataPath();
    _serviceSettings = std::make_unique<ServiceSettings>(ServiceSettings::Load(dataFolder));
    ServicesStartup::ApplyLaunchOptions(LaunchOptions::Current(), engine::SocialClient::Shared());
    ServicesStartup::OpenClients(dataFolder);
    engine::Localization::EnsureLoaded();

    _windows = engine::Ref<WindowsController>(
        CreateGameComponent<WindowsController>(_windowsTemplate.shared(), "windowsTemplate"));
    _game = engine::Ref<GameCycle>(
        CreateGameComponent<GameCycle>(_gameCycleTemplate.shared(), "gameCycleTemplate"));
    SubscribeLevelEvents();
}

// What the player bought comes back from the store, and a first run gets the default vehicles,
// so that the shop's preview is never empty.
void G::RestoreItems() {
    const std::shared_ptr<const ItemsSet> all = ItemCatalogue::AllItems();
    _save->RestoreItems(
        [all](int id) -> Save::Item { return all ? all->GetConfigFromID(id) : nullptr; });
    if (const std::shared_ptr<const ItemsSet> defaults = ItemCatalogue::DefaultItems()) {
        const auto items = defaults->GetAllConfigs();
        _save->GrantDefaultItems(std::vector<Save::Item>(items.begin(), items.end()));
    }
}

void G::SubscribeLevelEvents() {
    GameCycle* game = _game.get();
    game->OnStart.Remove(this, &G::OnLevelStart);
    game->OnStart.Add(this, &G::OnLevelStart);
    game->OnVictory.Remove(this, &G::OnLevelComplete);
    game->OnVictory.Add(this, &G::OnLevelComplete);
    game->OnLose.Remove(this, &G::OnLevelFail);
    game->OnLose.Add(this, &G::OnLevelFail);
    game->OnSkip.Remove(this, &G::OnLevelSkip);
    game->OnSkip.Add(this, &G::OnLevelSkip);
}

void G::Start() {
    if (!_windows || !_game) {
        return; // start-up failed in Awake
    }
    VibrationHelper::Init(world(), LaunchOptions::Current().headless);
    _windows->Init();
    StartRoutine(LoadGame());
}

// The daily reward and the offline earning, and the notifications that announce them.
void G::CreateRewards() {
    // A day that names an item the catalogue lacks pays its coins.
    _dailyReward = std::make_unique<DailyReward>(
        _configs->Get<ConfDailyRewards>("@daily_rewards"), *_save, [](int id) -> Save::Item {
            const std::shared_ptr<const ItemsSet> all = ItemCatalogue::AllItems();
            return all ? all->GetConfigFromID(id) : nullptr;
        });
    _offlineReward = std::make_unique<OfflineEarning>();
    if (NotificationController* notifications = NotificationController::instance()) {
        _notificationTexts = std::make_unique<LocalizedNotificationTexts>();
        notifications->SetTexts(_notificationTexts.get());
        notifications->SetRewardDates([this] { return _dailyReward->GetNextRewardDate(); },
                                      [this] { return _offlineReward->GetMaxBonusDate(); });
    }
}

// The bar moves on to `progress`; the log says where it stands.
engine::Routine G::LoadStep(LoadWindow* window, float progress) {
    if (window) {
        co_await window->Load(LOAD_STEP_TIME, progress);
    }
    Log::Info("Loading: " + std::to_string(int(std::lround(progress * 100.0f))) + " %");
}

engine::Routine G::LoadGame() {
    // 1. The bar, the rewards, the social network.
    LoadWindow* load = _windows->ShowWindow<LoadWindow>();
    engine::Ref<LoadWindow> window(load);
    CreateRewards();
    ServicesStartup::StartSocialNetwork(engine::SocialClient::Shared(), world(), *_serviceSettings);
    co_await LoadStep(window.get(), LOAD_STEPS[0]);
    // 2. Analytics, and the remote configuration for at most five seconds.
    co_await AnalyticsStartup::Run(engine::AnalyticsClient::Shared(), world());
    // 3, 4.
    co_await LoadStep(window.get(), LOAD_STEPS[1]);
    co_await LoadStep(window.get(), LOAD_STEPS[2]);
    // 5. Attribution and the lifetime counters.
    AttributionConnect();
    _statistics = std::make_unique<AttributionStatistics>(*_configs);
    _statistics->IncValue(_statistics->conf.session_start);
    _conversions = std::make_unique<AttributionConversions>(*_configs);
    if (ADsManager* ads = ADsManager::Instance()) {
        ads->SetCounters(_statistics.get(), _conversions.get());
    }
    co_await LoadStep(window.get(), LOAD_STEPS[3]);
    // 6. The first level; its build hides the loading window with every other.
    _game->Init();
    co_await _game->session()->LoadLevel();
    _loaded = true;
}

void G::AttributionConnect() {
    if (_serviceSettings) {
        ServicesStartup::AttributionConnect(*_serviceSettings);
    }
}

const LocationsSet& G::Locations() {
    if (!_locations) {
        _locations = engine::Assets::Load<LocationsSet>(LocationsSet::ASSET_PATH);
    }
    return *_locations;
}

const LocationConfig* G::CurrentLocation() {
    if (!_save) {
        return nullptr;
    }
    try {
        return &Locations().GetCurrentLocation(_save->TutorialIsOver(), _save->LevelNumber(),
                                               _save->TutorialLevelsCount());
    } catch (const std::exception& e) {
        Log::Error(std::string("No current location: ") + e.what());
        return nullptr;
    }
}

std::string G::CombineLocationName(int location, int world) {
    char text[64];
    std::snprintf(text, sizeof text, "world_%02d - location_%03d", world, location);
    return text;
}

std::string G::LevelName() const {
    return CombineLocationName(_save ? int(_save->LevelNumber()) : 0, 1);
}

// No interstitial is shown before the second level starts.
void G::OnLevelStart() {
    engine::AnalyticsClient::Shared().AddProgressionEvent(engine::ProgressionStatus::Start,
                                                          LevelName());
    ADsManager* ads = ADsManager::Instance();
    if (_save && _save->LevelNumber() >= 2 && ads && ads->InterIsDisabled) {
        ads->InterIsDisabled = false;
    }
}

// Runs before the save moves on: the name is the won level's.
void G::OnLevelComplete() {
    engine::AnalyticsClient::Shared().AddProgressionEvent(engine::ProgressionStatus::Complete,
                                                          LevelName());
    if (_statistics) {
        _statistics->IncValue(_statistics->conf.level_finished);
    }
    AskReview();
}

void G::OnLevelFail() {
    engine::AnalyticsClient::Shared().AddProgressionEvent(engine::ProgressionStatus::Fail,
                                                          LevelName());
}

void G::OnLevelSkip() {
    AskReview();
}

// The first level has just been won or skipped.
void G::AskReview() const {
    if (!_save || _save->LevelNumber() != 1) {
        return;
    }
    if (Reviewer* reviewer = Reviewer::instance()) {
        reviewer->AskReview();
    } else {
        Log::Error("No Reviewer in the scene: the review is not asked for");
    }
}

// The sky turns at five degrees a second of game time.
void G::Update() {
    if (LocationAppearance* appearance = LocationAppearance::Current()) {
        appearance->SetSkyRotation(SKY_TURN_DEGREES_PER_SECOND * float(engine::Time::time()));
    }
}

// Back from the background, the attribution service is connected again.
void G::OnApplicationPause(bool paused) {
    if (!paused) {
        AttributionConnect();
    }
}

void G::OnApplicationQuit() {
    if (LocationAppearance* appearance = LocationAppearance::Current()) {
        appearance->SetSkyRotation(0.0f);
    }
}

void G::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
    if (Configs::Game() == _configs.get()) {
        Configs::SetGame(nullptr);
    }
}

} // namespace game
