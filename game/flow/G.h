#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

class AttributionConversions;
class AttributionStatistics;
class Configs;
class DailyReward;
class GameCycle;
class LoadWindow;
class LocationConfig;
class LocationsSet;
class NotificationTexts;
class OfflineEarning;
class Save;
class WindowsController;
struct ServiceSettings;

// The root object of the game: created with the one scene and alive for the whole run. Its
// creation loads the configuration bundle, the player settings with the level and buff
// catalogues and the save, builds the window manager and the game cycle from their templates
// and reports the level events to analytics. Before the first frame it starts the loading
// routine, which brings the services up behind the loading bar and ends with the first level
// built and waiting in the menu. Every part of the game reaches the services through
// G::Instance().
class G : public engine::Component {
public:
    static constexpr const char* BUNDLE_PATH = "ext_config/configs/packed_bundle";

    static constexpr const char* CURRENCY_GOLD = "gold";
    static constexpr const char* ACTION_CLAIM = "claim";
    static constexpr const char* ACTION_VIDEO_AD = "video_ad";
    static constexpr const char* PLACEMENT_EPIC_SKIN = "epic_skin";
    static constexpr const char* PLACEMENT_DAILY_REWARD = "daily_reward";
    static constexpr const char* PLACEMENT_OFFLINE_BONUS = "offline_bonus";
    static constexpr const char* PLACEMENT_WIN = "win";
    static constexpr const char* PLACEMENT_LOSE = "lose";
    static constexpr const char* PLACEMENT_SKIP = "skip";
    static constexpr const char* PLACEMENT_REPEAT = "repeat";
    static constexpr const char* PLACEMENT_SHOP = "shop";
    static constexpr const char* PLACEMENT_BUFF = "buff";
    static constexpr const char* PLACEMENT_MAP = "map";
    static constexpr const char* PLACEMENT_TRY_SKIN = "try_skin";
    static constexpr const char* PLACEMENT_TRY_SPEED = "try_speed";
    static constexpr const char* PLACEMENT_TRY_JUMP = "try_jump";
    static constexpr float SKY_TURN_DEGREES_PER_SECOND = 5.0f;
    // The loading bar's steps: each moves the bar on over LOAD_STEP_TIME seconds.
    static constexpr float LOAD_STEP_TIME = 0.1f;
    static constexpr float LOAD_STEPS[4] = {0.1f, 0.3f, 0.6f, 1.0f};

    G();
    G(const G& other); // the designer settings; an empty bundle and no services
    ~G() override;

    static G* Instance(); // the root object, or null before it is created and after it goes

    // The services; absent until the step of start-up that creates them.
    Configs& configs() const { return *_configs; } // the configuration bundle
    Save* save() const { return _save.get(); }
    WindowsController* Windows() const { return _windows.get(); }
    GameCycle* Game() const { return _game.get(); }
    // From the loading routine's first step on.
    DailyReward* dailyReward() const { return _dailyReward.get(); }
    OfflineEarning* offlineReward() const { return _offlineReward.get(); }
    // From the loading routine's fifth step on.
    AttributionStatistics* statistics() const { return _statistics.get(); }
    AttributionConversions* conversions() const { return _conversions.get(); }
    // The location set (loaded on first use), and the location the save's progress is in
    // (null, with an error line, when the set has none for it).
    const LocationsSet& Locations();
    const LocationConfig* CurrentLocation();
    bool isLoaded() const { return _loaded; } // the loading routine has ended

    // The progression name of a level: "world_" + world in two digits + " - location_" +
    // location in three digits at least ("world_01 - location_007").
    static std::string CombineLocationName(int location, int world);
    // The name the level events report for the save's level.
    std::string LevelName() const;
    // Connects the attribution service with the key of the settings.
    void AttributionConnect();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Reflect(engine::Reflector& r) override;

    // Builds a service from its template at the world origin and gives its component of type T.
    // An empty template field stops start-up with an error naming the field.
    template <class T>
    static T* CreateGameComponent(const std::shared_ptr<engine::Template>& source,
                                  std::string_view field) {
        if (!source) {
            throw std::logic_error("G: the template field " + std::string(field) + " is not set");
        }
        engine::GameObject* object = engine::Assets::Instantiate(*source, nullptr, glm::vec3(0.0f),
                                                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        T* component = object->GetComponent<T>();
        if (!component) {
            throw std::logic_error("G: the template " + source->path() + " of " +
                                   std::string(field) + " has no " + engine::TypeName<T>());
        }
        return component;
    }

    // Makes the G component known to templates as "G".
    static void Register();

private:
    void CreateServices();
    void SubscribeLevelEvents();
    void RestoreItems();
    void CreateRewards();
    void StartServices();
    engine::Routine LoadGame();
    engine::Routine LoadStep(LoadWindow* window, float progress);

    // The level events, reported to analytics.
    void OnLevelStart();
    void OnLevelComplete();
    void OnLevelFail();
    void OnLevelSkip();
    void AskReview() const;

    // Designer settings.
    engine::AssetRef<engine::Template> _windowsTemplate;   // the window manager
    engine::AssetRef<engine::Template> _gameCycleTemplate; // the game cycle

    std::shared_ptr<Configs> _configs; // empty until Awake fills it
    std::unique_ptr<Save> _save;
    engine::Ref<WindowsController> _windows;
    engine::Ref<GameCycle> _game;
    std::unique_ptr<DailyReward> _dailyReward;
    std::unique_ptr<OfflineEarning> _offlineReward;
    std::unique_ptr<AttributionStatistics> _statistics;
    std::unique_ptr<AttributionConversions> _conversions;
    std::shared_ptr<LocationsSet> _locations;
    std::unique_ptr<ServiceSettings> _serviceSettings;     // keys and ids of the services
    std::unique_ptr<NotificationTexts> _notificationTexts; // the notifications' language
    bool _loaded = false;
};

} // namespace game
