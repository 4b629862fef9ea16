// An arbitrary cross-promotion list and stored rotation through the list's parser, its filter and
// the rotation. Byte 0 sets the platform (bit 0: Android) and the market (bit 1: an application
// id for China); the rest is split at the first NUL into the stored "lastShowedAdId" and the
// list's text. A list is refused with a reason, or parses; every promotion handed out is one the
// filter keeps, with a store link, and as many turns of the rotation as the filter keeps hand out
// each kept promotion once, whatever the rotation stored before.

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/crosspromo/ConfigController.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStdout(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    struct Clear {
        ~Clear() {
            game::ConfigController::ResetRun();
            engine::PlayerPrefs::Close();
            engine::Log::ClearHistory();
        }
    } clear;
    game::CrossPromoSettings& settings = game::ConfigController::settings;
    settings.android = (data[0] & 1) != 0;
    settings.applicationId = (data[0] & 2) != 0 ? "com.rushline.game.cn" : "com.rushline.game";
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = std::min(input.find('\0'), input.size());
    engine::PlayerPrefs::Use(engine::PrefsStore::InMemory());
    engine::PlayerPrefs::SetString(game::ConfigController::LastShowedAdKey, input.substr(0, split));

    std::vector<game::VideoData> ads;
    try {
        ads = game::ConfigController::ParseList(input.substr(std::min(split + 1, input.size())));
    } catch (const std::runtime_error& error) {
        if (std::string_view(error.what()).empty()) {
            std::abort();
        }
        return 0;
    }
    const std::vector<game::VideoData> kept = game::ConfigController::Filter(ads, settings);
    game::ConfigController::TakeList(ads);
    if (kept.empty()) {
        if (game::ConfigController::GetRandomData()) {
            std::abort();
        }
        return 0;
    }
    std::vector<std::string> handed;
    for (std::size_t turn = 0; turn <= kept.size(); ++turn) {
        const std::optional<game::VideoData> promotion = game::ConfigController::GetRandomData();
        if (!promotion || promotion->url(settings.android).empty() ||
            std::none_of(kept.begin(), kept.end(),
                         [&](const game::VideoData& d) { return d.id == promotion->id; })) {
            std::abort();
        }
        if (turn > 0) {
            handed.push_back(promotion->id);
        }
    }
    std::vector<std::string> ids;
    for (const game::VideoData& d : kept) {
        ids.push_back(d.id);
    }
    std::sort(ids.begin(), ids.end());
    std::sort(handed.begin(), handed.end());
    if (handed != ids) {
        std::abort(); // a full turn of the rotation shows each kept promotion once
    }
    return 0;
}
