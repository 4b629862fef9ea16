/*
 * Turns game events into JSON lines, appends them to a local file and passes the same lines to an
 * optional uploader. The Add methods build a fields object and hand it to Write, which adds the
 * time, session and kind. SetEndpoint and ConfigureBuild only store values that Initialize uses,
 * so they come before it, and StartUploads comes after it because Initialize creates the uploader.
 * Ad timers are separate state: StopTimer returns a duration that the caller may pass to
 * AddAdEvent.
 */
#include "engine/platform/AnalyticsClient.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <random>

namespace engine {

namespace {

using Json = nlohmann::json;

// An indent of -1 keeps the output on one line, which the line-based file and queue need. The
// replace handler substitutes invalid UTF-8, where the default handler would throw.
std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// 32 hexadecimal digits from the system's entropy source.
std::string NewSessionId() {
    std::random_device device;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Eight digits and the terminating null. The zero padding in the format keeps each part at
        // eight digits, so the id has a fixed length.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", unsigned(device()));
        id += part;
    }
    return id;
}

} // namespace

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "unknown";
}

std::string_view ToString(ResourceFlow flow) {
    return flow == ResourceFlow::Source ? "source" : "sink";
}

std::string_view ToString(AdAction action) {
    switch (action) {
    case AdAction::Clicked:
        return "clicked";
    case AdAction::Show:
        return "show";
    case AdAction::FailedShow:
        return "failed_show";
    case AdAction::RewardReceived:
        return "reward_received";
    case AdAction::Request:
        return "request";
    case AdAction::Loaded:
        return "loaded";
    }
    return "unknown";
}

std::string_view ToString(AdType type) {
    switch (type) {
    case AdType::Video:
        return "video";
    case AdType::RewardedVideo:
        return "rewarded_video";
    case AdType::Playable:
        return "playable";
    case AdType::Interstitial:
        return "interstitial";
    case AdType::OfferWall:
        return "offer_wall";
    case AdType::Banner:
        return "banner";
    }
    return "unknown";
}

AnalyticsClient& AnalyticsClient::Shared() {
    static AnalyticsClient client;
    return client;
}

void AnalyticsClient::ConfigureBuild(std::string build) {
    _build = std::move(build);
}

bool AnalyticsClient::Initialize(const std::filesystem::path& dataFolder) {
    _file = AppendFile(dataFolder / FILE_NAME);
    if (!_file.isOpen()) {
        Log::Error("Analytics: cannot open " + (dataFolder / FILE_NAME).string());
        return false;
    }
    // The previous uploader is destroyed before a new one opens the same queue file.
    _uploader.reset();
    if (!_endpoint.empty()) {
        _uploader = std::make_unique<AnalyticsUploader>(dataFolder, _endpoint, _key);
    }
    // The session id and the uploader must both be in place before this first Write, so that the
    // start line carries the new id and is queued for upload too.
    _session = NewSessionId();
    Write("session_start", Dump(Json{{"build", _build}}));
    return true;
}

void AnalyticsClient::SetEndpoint(std::string endpoint, std::string key) {
    _endpoint = std::move(endpoint);
    _key = std::move(key);
}

void AnalyticsClient::StartUploads(World& world, double intervalSeconds) {
    // Without an endpoint Initialize makes no uploader, and this call does nothing. An uploader
    // made by a later Initialize needs its own StartUploads call.
    if (_uploader) {
        _uploader->Start(world, intervalSeconds);
    }
}

void AnalyticsClient::Shutdown() {
    // Destroying the uploader ends its upload loop; lines not yet sent stay in its queue file.
    _uploader.reset();
    _file = AppendFile();
    _timers.clear();
}

void AnalyticsClient::SetAdImpressionRecording(bool on) {
    _adImpressions = on;
}

void AnalyticsClient::AddProgressionEvent(ProgressionStatus status, std::string_view progression) {
    Write("progression", Dump(Json{{"status", ToString(status)}, {"progression", progression}}));
}

void AnalyticsClient::AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                                       std::string_view itemType, std::string_view itemId) {
    Write("resource", Dump(Json{{"flow", ToString(flow)},
                                {"currency", currency},
                                {"amount", amount},
                                {"item_type", itemType},
                                {"item_id", itemId}}));
}

void AnalyticsClient::AddDesignEvent(std::string_view eventId, std::optional<float> value) {
    Json fields{{"event_id", eventId}};
    // With no value the field is left out rather than written as null. The duration in AddAdEvent
    // works the same way.
    if (value) {
        fields["value"] = *value;
    }
    Write("design", Dump(fields));
}

void AnalyticsClient::AddAdEvent(AdAction action, AdType type, std::string_view network,
                                 std::string_view placement,
                                 std::optional<std::int64_t> durationMs) {
    Json fields{{"action", ToString(action)},
                {"ad_type", ToString(type)},
                {"network", network},
                {"placement", placement}};
    if (durationMs) {
        fields["duration_ms"] = *durationMs;
    }
    Write("ad", Dump(fields));
}

void AnalyticsClient::StartTimer(std::string_view name) {
    // Starting a name that already exists replaces its timer, discarding the time gathered so far.
    _timers.insert_or_assign(std::string(name), Timer{{}, Clock::Now()});
}

void AnalyticsClient::PauseTimer(std::string_view name) {
    const auto it = _timers.find(name);
    // Only a running timer has a span to add, so pausing twice counts it once.
    if (it != _timers.end() && it->second.runningSince) {
        it->second.elapsed += Clock::Now() - *it->second.runningSince;
        it->second.runningSince.reset();
    }
}

void AnalyticsClient::ResumeTimer(std::string_view name) {
    const auto it = _timers.find(name);
    if (it != _timers.end() && !it->second.runningSince) {
        it->second.runningSince = Clock::Now();
    }
}

std::int64_t AnalyticsClient::StopTimer(std::string_view name) {
    const auto it = _timers.find(name);
    if (it == _timers.end()) {
        return 0;
    }
    // Adds the last running span to the total; a paused timer is left as it is. PauseTimer does
    // not insert or erase entries, so the iterator stays valid. Started at 0 s, paused at 5,
    // resumed at 8 and stopped at 10, a timer gives 5 + 2 seconds, or 7000 ms.
    PauseTimer(name);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(it->second.elapsed);
    _timers.erase(it);
    // The wall clock can be set back while a timer runs, which could make the sum negative; that
    // is reported as 0.
    return ms.count() > 0 ? ms.count() : 0;
}

// An event before Initialize (or after a failed one) is dropped: there is no session to put it
// in. A failed write is an error line; the game goes on.
void AnalyticsClient::Write(std::string_view kind, std::string fieldsJson) {
    if (!_file.isOpen()) {
        return;
    }
    // Assembled by hand to keep time, session, kind and fields in this order, since a default
    // nlohmann object sorts its keys. fieldsJson goes in unescaped, so it must already be
    // serialised JSON.
    std::string line = "{\"time\":" + Dump(Json(Clock::Format(Clock::Now()))) +
                       ",\"session\":" + Dump(Json(_session)) + ",\"kind\":" + Dump(Json(kind)) +
                       ",\"fields\":" + fieldsJson + "}";
    if (!_file.Append(line)) {
        Log::Error("Analytics: cannot write " + _file.path().string());
    }
    // Queued even when the local append failed, as the two files are independent.
    if (_uploader) {
        _uploader->Enqueue(line);
    }
}

} // namespace engine
