#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

class Configs;
class DailyReward;
class LocationsSet;
class OfflineEarning;
class Save;

// The root object of the game: created with the one scene and alive for the whole run. Its
// creation loads the configuration bundle, the player settings with the level and buff
// catalogues, and the save; every part of the game reaches these services through G::Instance().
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

    G();
    ~G() override;

    static G* Instance(); // the root object, or null before it is created and after it goes

    // The services; absent until the step of start-up that creates them.
    Configs& configs() const { return *_configs; } // the configuration bundle
    Save* save() const { return _save.get(); }
    DailyReward* dailyReward() const { return _dailyReward.get(); }
    OfflineEarning* offlineReward() const { return _offlineReward.get(); }
    // The location set (loaded on first use).
    const LocationsSet& Locations();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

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
        return object->GetComponent<T>();
    }

    // Makes the G component known to templates as "G".
    static void Register();

private:
    void CreateServices();
    void CreateRewards();

    std::shared_ptr<Configs> _configs; // empty until Awake fills it
    std::unique_ptr<Save> _save;
    std::unique_ptr<DailyReward> _dailyReward;
    std::unique_ptr<OfflineEarning> _offlineReward;
    std::shared_ptr<LocationsSet> _locations;
};

} // namespace game
