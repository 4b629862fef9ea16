// Arbitrary stored values of the services, through the game's readers on the game's own bundle,
// notification settings and translation tables (a scratch copy of the build's assets). The input
// is split at NUL bytes into the values of the reminders' and rewards' notification ids, the
// interstitial times, the lifetime counters and the language: an empty value is a missing key, a
// value starting with '#' is stored as text, any other as an int when it reads as one and as text
// otherwise. Whatever is stored, the notification controller starts and afterwards every id it
// keeps for this day names a pending notification; the interstitial pacing answers; a counter never
// goes back; the current language is one of the tables.

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/locale/Localization.h"
#include "engine/platform/LocalNotificationClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "fuzz/engine/assets/ScratchAssets.h"
#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfConversions.h"
#include "game/config/records/ConfStatistics.h"
#include "game/services/ADsManager.h"
#include "game/services/AttributionConversions.h"
#include "game/services/AttributionStatistics.h"
#include "game/services/NotificationController.h"
#include "game/services/NotificationSettings.h"
#include "game/services/ServiceComponents.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::shared_ptr<game::Configs> configs;

void Store(const std::string& key, std::string_view value) {
    if (value.empty()) {
        return;
    }
    if (value.front() == '#') {
        engine::PlayerPrefs::SetString(key, value.substr(1));
        return;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error == std::errc() && end == value.data() + value.size()) {
        engine::PlayerPrefs::SetInt(key, number);
    } else {
        engine::PlayerPrefs::SetString(key, value);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStdout(false);
    fuzzing::ScratchAssets::Open();
    game::RegisterServiceComponents();
    engine::Clock::Set(engine::Clock::FromLocal({2026, 6, 1, 12, 0, 0}));
    configs = std::make_shared<game::Configs>();
    configs->Load(std::make_unique<game::BufferStream>(
        engine::Assets::ReadBytes("ext_config/configs/packed_bundle")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PlayerPrefs::Use(engine::PrefsStore::InMemory());
    const game::AttributionStatistics statistics(*configs);
    const game::AttributionConversions conversions(*configs);
    const std::string channel = game::NotificationController::NotificationsChannelName();
    // The reminders of days 1, 3 and 7 at noon (before 20:00) are kept under days 0, 2 and 6;
    // days 1 and 3 are ids another day of play left.
    std::vector<std::string> idKeys;
    for (const char* day : {"0", "2", "6", game::NotificationController::DAILY_REWARD_KEY,
                            game::NotificationController::OFFLINE_REWARD_KEY}) {
        idKeys.push_back(channel + "_" + day);
    }
    std::vector<std::string> keys = idKeys;
    keys.insert(keys.end(), {channel + "_1", channel + "_3"});
    keys.insert(keys.end(),
                {"LastShowInterTime", "savedStartGameTime",
                 statistics.PREFS_PREFIX + statistics.conf.session_start.name,
                 conversions.PREFS_PREFIX + conversions.conf.reward_video.name,
                 conversions.PREFS_PREFIX + game::AttributionConversions::COLLECTED_POINTS,
                 engine::Localization::PREFS_KEY});
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (const std::string& key : keys) {
        if (start > input.size()) {
            break;
        }
        const std::size_t end = std::min(input.find('\0', start), input.size());
        Store(key, input.substr(start, end - start));
        start = end + 1;
    }

    {
        auto client = engine::LocalNotificationClient::InMemory();
        engine::World world;
        auto* controller =
            world.CreateObject("Notifications")->AddComponent<game::NotificationController>();
        controller->SetSettings(
            engine::Assets::Load<game::NotificationSettings>("Data/Notifications"));
        controller->SetClient(client.get());
        controller->SetRewardDates([] { return engine::Clock::Now() + std::chrono::hours(3); },
                                   [] { return engine::Clock::Now() + std::chrono::hours(30); });
        auto* ads = world.CreateObject("ADs")->AddComponent<game::ADsManager>();
        world.Step();
        ads->CanShowInter();
        for (const std::string& key : idKeys) {
            if (engine::PlayerPrefs::HasKey(key) &&
                client->CheckScheduledNotificationStatus(engine::PlayerPrefs::GetInt(key)) !=
                    engine::NotificationStatus::Scheduled) {
                std::abort(); // a kept id is a pending notification
            }
        }
        world.Shutdown();
    }

    const int sessions = statistics.GetValue(statistics.conf.session_start.name);
    if (statistics.IncValue(statistics.conf.session_start) < sessions) {
        std::abort();
    }
    const int points = conversions.GetValue(game::AttributionConversions::COLLECTED_POINTS);
    conversions.IncValue(conversions.conf.reward_video, 1.0f);
    if (conversions.GetValue(game::AttributionConversions::COLLECTED_POINTS) < points) {
        std::abort();
    }

    engine::Localization::Reset();
    const std::vector<std::string> languages = engine::Localization::GetAllLanguages();
    if (std::find(languages.begin(), languages.end(), engine::Localization::CurrentLanguage()) ==
        languages.end()) {
        std::abort();
    }
    engine::Localization::Reset();
    engine::PlayerPrefs::Close();
    engine::Log::ClearHistory();
    return 0;
}
