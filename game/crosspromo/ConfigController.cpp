/*
 * Downloads a list of promotions and their videos, and picks which promotion to show next. Start
 * runs Download once; Download fills _videoAds through ParseList and then fetches the missing
 * videos one after another. GetRandomData filters that list on each call and steps through it in
 * order, keeping its position in PlayerPrefs so that the rotation continues in the next session.
 * The run state (_init, _finished, _videoAds) lasts until ResetRun clears it.
 */
#include "game/crosspromo/ConfigController.h"

#include "engine/assets/JsonText.h"
#include "engine/core/Application.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/WebRequest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/util/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace game {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // The unsigned char parameters matter: std::tolower is undefined for negative char
               // values, which bytes outside ASCII can give.
               return std::tolower(x) == std::tolower(y);
           });
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           EqualsIgnoreCase(text.substr(text.size() - end.size()), end);
}

// Empty text counts as blank too, since all_of holds for an empty range.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string Stored(const std::string& id, int occurrence) {
    return id + "_" + std::to_string(occurrence);
}

void Store(const std::string& id, int occurrence) {
    engine::PlayerPrefs::SetString(ConfigController::LastShowedAdKey, Stored(id, occurrence));
    engine::PlayerPrefs::Save();
}

// The stored "<id>_<occurrence>": split at the last "_", so that ids holding "_" read back as
// written; an occurrence that is missing or not a number counts as 0.
std::pair<std::string, int> ReadStored() {
    const std::string value = engine::PlayerPrefs::GetString(ConfigController::LastShowedAdKey);
    const std::size_t at = value.rfind('_');
    if (at == std::string::npos) {
        return {value, 0};
    }
    const std::string number = value.substr(at + 1);
    // At most nine digits keeps std::stoi in range: 999999999 still fits an int, while a longer
    // number could make it throw. "my_ad_2" gives "my_ad" and 2; "my_ad_x" gives "my_ad" and 0.
    const bool numeric =
        !number.empty() && number.size() <= 9 &&
        std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!numeric) {
        return {value.substr(0, at), 0};
    }
    return {value.substr(0, at), std::stoi(number)};
}

// A missing or null member reads as empty text; any other non-text value throws, which makes
// ParseList give up the whole list.
std::string Member(const nlohmann::json& entry, const char* key) {
    if (!entry.contains(key) || entry[key].is_null()) {
        return {};
    }
    if (!entry[key].is_string()) {
        throw std::runtime_error(std::string("member \"") + key + "\" of an entry is not text");
    }
    return entry[key].get<std::string>();
}

} // namespace

// The id becomes the name of the video file, so separators and the dot names are refused to keep
// the path inside the data folder.
bool ConfigController::IsPlainFileName(std::string_view id) {
    if (id.empty() || id == "." || id == "..") {
        return false;
    }
    return std::none_of(id.begin(), id.end(),
                        [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

std::vector<VideoData> ConfigController::ParseList(std::string_view text) {
    std::string error;
    const std::optional<nlohmann::json> parsed = engine::JsonText::TryParse(text, error);
    if (!parsed) {
        throw std::runtime_error("the list is not JSON: " + error);
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object() || !json.contains("ads") || !json["ads"].is_array()) {
        throw std::runtime_error("the list has no \"ads\" array");
    }
    std::vector<VideoData> ads;
    for (const nlohmann::json& entry : json["ads"]) {
        if (!entry.is_object()) {
            throw std::runtime_error("an entry of \"ads\" is not an object");
        }
        VideoData data;
        data.id = Member(entry, "id");
        data.name = Member(entry, "name");
        data.v = Member(entry, "v");
        data.s = Member(entry, "s");
        data.m = Member(entry, "m");
        data.region = Member(entry, "region");
        ads.push_back(std::move(data));
    }
    return ads;
}

// Keeps list order, on which the rotation in GetRandomData depends.
std::vector<VideoData> ConfigController::Filter(const std::vector<VideoData>& ads,
                                                const CrossPromoSettings& settings) {
    const bool chineseMarket = EndsWithIgnoreCase(settings.applicationId, ".cn");
    std::vector<VideoData> kept;
    for (const VideoData& entry : ads) {
        // An empty id matches here as well, because every text ends with the empty one, so entries
        // without an id are dropped.
        if (EndsWithIgnoreCase(settings.applicationId, entry.id)) {
            continue; // the game itself
        }
        const bool forChina =
            EndsWithIgnoreCase(entry.id, ".cn") || EqualsIgnoreCase(entry.region, "cn");
        // A ".cn" game keeps only entries for China; any other game keeps only entries that have
        // no region and no ".cn" id. An entry with region "us" is therefore dropped in both cases.
        if (chineseMarket ? !forChina : (forChina || !entry.region.empty())) {
            continue;
        }
        if (IsBlank(entry.url(settings.android))) {
            continue;
        }
        kept.push_back(entry);
    }
    return kept;
}

// Returns the entry after the one stored as last shown, wrapping to the first at the end; nothing
// when the list is not loaded or the filter leaves it empty. An id may occur several times, so the
// position is the id plus how many equal ids come before it. With ids A, B, A, C and "A_1" stored,
// the second A matches, C is returned and "C_0" is stored.
std::optional<VideoData> ConfigController::GetRandomData() {
    if (!_videoAds || _videoAds->empty()) {
        return std::nullopt;
    }
    const std::vector<VideoData> ads = Filter(*_videoAds, settings);
    if (ads.empty()) {
        return std::nullopt;
    }
    // Plain variables, not a structured binding: the lambda below captures the id.
    auto stored = ReadStored();
    std::string lastId = std::move(stored.first);
    int occurrence = stored.second;
    // When the stored id is no longer in the list, the first entry counts as last shown, so the
    // search below moves on to the second.
    if (std::none_of(ads.begin(), ads.end(), [&](const VideoData& d) { return d.id == lastId; })) {
        lastId = ads.front().id;
        occurrence = 0;
        Store(lastId, 0);
    }
    int seen = 0;
    for (std::size_t i = 0; i < ads.size(); ++i) {
        // seen advances only on entries with the stored id, because the first test short-circuits.
        // If fewer such entries remain than the stored occurrence needs, the loop ends without a
        // match and the rotation restarts at the first entry.
        if (ads[i].id != lastId || seen++ != occurrence) {
            continue;
        }
        if (i + 1 == ads.size()) {
            break;
        }
        const VideoData& next = ads[i + 1];
        // The range includes the current entry, so two neighbours with the same id get different
        // occurrences: for A, A the second is stored as "A_1".
        const int before = int(std::count_if(ads.begin(), ads.begin() + std::ptrdiff_t(i + 1),
                                             [&](const VideoData& d) { return d.id == next.id; }));
        Store(next.id, before);
        return next;
    }
    Store(ads.front().id, 0);
    return ads.front();
}

void ConfigController::ResetRun() {
    _init = false;
    _finished = false;
    _videoAds.reset();
}

void ConfigController::Start() {
    if (_init) {
        return;
    }
    // Set before the download starts, so later calls return at once until ResetRun.
    _init = true;
    // Settings the game has not given come from the environment and the data folder.
    if (settings.endpoint.empty()) {
        settings = CrossPromoSettings::Load(engine::Application::persistentDataPath());
    }
    StartRoutine(Download());
}

// Fetches the list, then each promotion's video that is not in the data folder yet.
// A loopback endpoint (a server on this machine) needs no network, so it is not waited for.
engine::Routine ConfigController::Download() {
    // The destructor sets _finished on every way out, the early co_return ones included, so the
    // flag means the run has ended, not that it succeeded.
    struct MarkFinished {
        ~MarkFinished() { _finished = true; }
    } markFinished;
    while (!engine::IsLoopbackUrl(settings.endpoint) &&
           engine::Reachability::internetReachability() ==
               engine::NetworkReachability::NotReachable) {
        co_await engine::NextFrame{};
    }
    if (settings.endpoint.empty()) {
        Log::Error("Ads request error: no cross-promotion endpoint is set (CrossPromoEndpoint)");
        co_return;
    }
    engine::WebRequest request = engine::WebRequest::Get(settings.endpoint);
    request.Send();
    co_await request.Wait();
    if (request.result() != engine::WebRequest::Result::Success) {
        Log::Error("Ads request error: " + request.error());
        co_return;
    }
    try {
        // ParseList throws before the assignment, so a bad list leaves _videoAds as it was. Once
        // assigned, GetRandomData can return entries whose videos are still downloading.
        _videoAds = ParseList(request.text());
    } catch (const std::exception& error) {
        Log::Error(std::string("Getting video ads error: ") + error.what());
        co_return;
    }
    const std::filesystem::path folder = engine::Application::persistentDataPath();
    // The list is indexed afresh after every wait: a test may have forgotten the run meanwhile.
    for (std::size_t i = 0; _videoAds && i < _videoAds->size(); ++i) {
        // This reference must not be used after the co_await below, since ResetRun may have
        // destroyed the list by then.
        VideoData& entry = (*_videoAds)[i];
        if (!IsPlainFileName(entry.id)) {
            Log::Error("Video id " + nlohmann::json(entry.id).dump() +
                       " is not a plain file name; its video is not fetched");
            continue;
        }
        // Set before the existence check, so that entries whose video is already on disk get their
        // path too.
        entry.path = (folder / (entry.id + ".mp4")).string();
        std::error_code error;
        if (std::filesystem::exists(entry.path, error)) {
            continue;
        }
        std::filesystem::create_directories(folder, error);
        engine::WebRequest video = engine::WebRequest::Get(entry.v);
        video.SetDownloadFile(entry.path);
        video.Send();
        co_await video.Wait();
        // A failed video is only logged; the loop goes on with the next entry.
        if (video.result() != engine::WebRequest::Result::Success) {
            Log::Error(video.error());
        }
    }
}

} // namespace game
