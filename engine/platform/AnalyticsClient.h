#pragma once

#include "engine/core/Clock.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/AppendFile.h"
#include "engine/platform/RemoteConfig.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ProgressionStatus : std::uint8_t { Start, Complete, Fail };
enum class ResourceFlow : std::uint8_t { Source, Sink };
enum class AdAction : std::uint8_t { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType : std::uint8_t {
    Video,
    RewardedVideo,
    Playable,
    Interstitial,
    OfferWall,
    Banner
};

// The analytics service as the game sees it: events of a few kinds, and the remote
// configuration it supplies. This local client writes every event as one JSON line
//   {"time":"YYYY-MM-DD HH:MM:SS","session":"<id>","kind":"<kind>","fields":{...}}
// to analytics.jsonl in the data folder, appended and flushed line by line, so that a killed
// game loses at most the line being written. Each Initialize starts a new session with a
// "session_start" line carrying the build. No key or player secret is ever written.
class AnalyticsClient {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // The single client of the run (the game's start-up initialises it); tests make their own.
    static AnalyticsClient& Shared();

    void ConfigureBuild(std::string build); // before Initialize; written with the session
    // Opens the events file in the data folder and starts a session; false (and an error line
    // naming the file) when the file cannot be opened; events are then dropped.
    bool Initialize(const std::filesystem::path& dataFolder);
    void Shutdown(); // closes the file; events are dropped until the next Initialize
    // Where events are also sent, in batches from an offline queue (see AnalyticsUploader), and
    // the service's key; before Initialize. An empty endpoint sends nothing (the default).
    void SetEndpoint(std::string endpoint, std::string key);
    // Starts posting the queue every interval of unscaled time on the world; needs an endpoint.
    void StartUploads(World& world, double intervalSeconds = 10.0);
    const AnalyticsUploader* uploader() const { return _uploader.get(); }
    bool isInitialized() const { return _file.isOpen(); }
    const std::string& build() const { return _build; }
    const std::string& session() const { return _session; }
    // The game asks that the advertising service's impressions be recorded too.
    void SetAdImpressionRecording(bool on);
    bool adImpressionRecording() const { return _adImpressions; }

    void AddProgressionEvent(ProgressionStatus status, std::string_view progression);
    void AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                          std::string_view itemType, std::string_view itemId);
    void AddDesignEvent(std::string_view eventId, std::optional<float> value = {});
    // An advertising event; with a duration in milliseconds when a timer measured it.
    void AddAdEvent(AdAction action, AdType type, std::string_view network,
                    std::string_view placement, std::optional<std::int64_t> durationMs = {});

    // Ad timers, by name: how long an advertisement stayed open, on the wall clock, not
    // counting paused spans. Stop gives the milliseconds (0 for an unknown timer) and forgets it.
    void StartTimer(std::string_view name);
    void PauseTimer(std::string_view name);
    void ResumeTimer(std::string_view name);
    std::int64_t StopTimer(std::string_view name);

    RemoteConfig& remoteConfig() { return _remote; }
    const RemoteConfig& remoteConfig() const { return _remote; }
    bool IsRemoteConfigsReady() const { return _remote.isReady(); }
    std::string GetRemoteConfigsValueAsString(std::string_view key,
                                              std::string_view defaultValue) const {
        return _remote.GetValueAsString(key, defaultValue);
    }
    std::string GetRemoteConfigsContentAsString() const { return _remote.ContentAsString(); }

    const std::filesystem::path& file() const { return _file.path(); }

private:
    struct Timer {
        Clock::Duration elapsed{};
        std::optional<Clock::TimePoint> runningSince; // empty while paused
    };
    void Write(std::string_view kind, std::string fieldsJson);

    AppendFile _file;
    std::string _endpoint;
    std::string _key; // a secret: never written to a file or a log line
    std::unique_ptr<AnalyticsUploader> _uploader;
    std::string _build;
    std::string _session;
    bool _adImpressions = false;
    std::map<std::string, Timer, std::less<>> _timers;
    RemoteConfig _remote;
};

std::string_view ToString(ProgressionStatus status); // "start", "complete", "fail"
std::string_view ToString(ResourceFlow flow);        // "source", "sink"
std::string_view ToString(AdAction action);          // "clicked", "show", ...
std::string_view ToString(AdType type);              // "rewarded_video", "interstitial", ...

} // namespace engine
