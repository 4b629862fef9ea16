#include "game/flow/G.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfDailyRewards.h"
#include "game/flow/LocationAppearance.h"
#include "game/flow/LocationsSet.h"
#include "game/persistence/DailyReward.h"
#include "game/persistence/OfflineEarning.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"
#include "game/util/Log.h"

#include <exception>

namespace game {

namespace {
G* instance = nullptr;
}

// The bundle object exists from the start, so that configs() is never absent; Awake fills it.
G::G() : _configs(std::make_shared<Configs>()) {}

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

// The creation steps in their order: bundle, settings (with the catalogues), save. The window
// manager and the game cycle join here when they exist; until the loading routine does it, the
// daily reward and offline earning are created right after the save.
void G::CreateServices() {
    const std::vector<std::uint8_t> bundle = engine::Assets::ReadBytes(BUNDLE_PATH);
    _configs->Load(std::make_unique<BufferStream>(bundle));
    Configs::SetGame(_configs);
    Settings::Load(*_configs);
    _save = std::make_unique<Save>();
    CreateRewards();
}

void G::CreateRewards() {
    // The item catalogue (G's designer configuration) comes with the shop; until then a day that
    // names an item pays its coins.
    _dailyReward =
        std::make_unique<DailyReward>(_configs->Get<ConfDailyRewards>("@daily_rewards"), *_save);
    _offlineReward = std::make_unique<OfflineEarning>();
}

const LocationsSet& G::Locations() {
    if (!_locations) {
        _locations = engine::Assets::Load<LocationsSet>(LocationsSet::ASSET_PATH);
    }
    return *_locations;
}

// The sky turns at five degrees a second of game time.
void G::Update() {
    if (LocationAppearance* appearance = LocationAppearance::Current()) {
        appearance->SetSkyRotation(SKY_TURN_DEGREES_PER_SECOND * float(engine::Time::time()));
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
