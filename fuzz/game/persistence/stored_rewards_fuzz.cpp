// Arbitrary stored values of the rewards, times and player settings, through the game's readers
// on the game's own bundle and catalogues (a scratch copy of the build's assets). The input is
// split at NUL bytes into the values of "last_entry", "next_daily", "daily_reward",
// "entry_time", "vibro", "sound", "start_game_stamp" and "coins": an empty value is a missing
// key, a value starting with '#' is stored as text, any other as an int when it reads as one and
// as text otherwise. Whatever is stored, the settings load, the day of the calendar stays in the
// calendar through a claim, the coins only grow, and the offline bonus stays within its 24 hours.

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "fuzz/engine/assets/ScratchAssets.h"
#include "game/catalogue/LevelSettings.h"
#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfDailyRewards.h"
#include "game/persistence/DailyReward.h"
#include "game/persistence/OfflineEarning.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

std::shared_ptr<game::Configs> configs;

void Store(const char* key, std::string_view value) {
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
    engine::Clock::Set(engine::Clock::FromLocal({2026, 6, 1, 12, 0, 0}));
    configs = std::make_shared<game::Configs>();
    configs->Load(std::make_unique<game::BufferStream>(
        engine::Assets::ReadBytes("ext_config/configs/packed_bundle")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PlayerPrefs::Use(engine::PrefsStore::InMemory());
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static constexpr const char* KEYS[] = {game::DailyReward::LAST_ENTRY_TIME_KEY,
                                           game::DailyReward::NEXT_REWARD_TIME_KEY,
                                           game::DailyReward::DAY_INDEX_KEY,
                                           game::OfflineEarning::TIME_KEY,
                                           game::Settings::VIBRO_KEY,
                                           game::Settings::SOUND_KEY,
                                           game::Settings::START_GAME_STAMP,
                                           "coins"};
    std::size_t start = 0;
    for (const char* key : KEYS) {
        if (start > input.size()) {
            break;
        }
        const std::size_t end = std::min(input.find('\0', start), input.size());
        Store(key, input.substr(start, end - start));
        start = end + 1;
    }

    game::Settings::Load(*configs);
    game::Save save;
    const auto rewards = configs->Get<game::ConfDailyRewards>("@daily_rewards");
    game::DailyReward daily(rewards, save);
    const int days = int(rewards->items.size());
    const std::uint32_t coins = save.Coins();
    daily.GetNextRewardDate();
    if (daily.HasRewardNotReceived()) {
        daily.TakeReward(2);
    }
    if (daily.current_day_index() < 0 || daily.current_day_index() >= days ||
        save.Coins() < coins) {
        std::abort();
    }
    game::OfflineEarning offline;
    offline.GetMaxBonusDate();
    const int bonus = offline.HasBonus() ? offline.CalculateBonus() : 0;
    if (bonus < 0 || bonus > game::OfflineEarning::MAX_HOURS * 1000) {
        std::abort();
    }
    engine::PlayerPrefs::Close();
    game::Settings::Reset();
    engine::Log::ClearHistory();
    return 0;
}
