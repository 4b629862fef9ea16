// Arbitrary bytes as a configuration bundle: index it as the game does, then resolve every entry
// and ask for the game's own string ids. Failures are the container's errors; anything else (a
// crash, a read out of bounds, an allocation without bound, a hang) is a finding.

#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfControlType.h"
#include "game/config/records/ConfDailyRewards.h"
#include "game/config/records/ConfOpponents.h"
#include "game/util/Log.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::Configs configs; // strict, as in the game; no folder, so no file is ever opened
    try {
        configs.Load(
            std::make_unique<game::BufferStream>(std::vector<std::uint8_t>(data, data + size)));
    } catch (const game::ConfigsError&) {
        // The entries indexed before the failure stay and are resolved below.
    }
    for (std::int32_t i = 0; i < configs.Count(); ++i) {
        try {
            configs.At(i);
        } catch (const game::ConfigsError&) {
        }
    }
    try {
        configs.Find<game::ConfControlType>("@control_type");
        configs.Find<game::ConfDailyRewards>("@daily_rewards");
        configs.Find<game::ConfOpponents>("@opponents");
        configs.GetList();
    } catch (const game::ConfigsError&) {
    }
    // The log keeps what the load wrote; dropping it keeps every run from looking like a leak.
    game::Log::ClearHistory();
    return 0;
}
