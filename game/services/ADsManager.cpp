/*
 * Keeps the state around advertisements: the one manager in use, the formats waiting for a load
 * and the pacing of interstitials. Start stores the start time, and CanShowInter compares it and
 * the time stored by AdsShowed with the clock. StartRequest queues both formats and starts the
 * routine that takes them one at a time. The event hooks report to analytics, raise the counters
 * and queue the next load; an opening hook has to come first, since later ones use the placement
 * it stored.
 */
#include "game/services/ADsManager.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/records/ConfConversions.h"
#include "game/config/records/ConfStatistics.h"
#include "game/services/AttributionConversions.h"
#include "game/services/AttributionStatistics.h"
#include "game/util/Log.h"

#include <algorithm>
#include <chrono>

namespace game {

using engine::PlayerPrefs;

ADsManager* ADsManager::Instance() {
    return _instance.get();
}

bool ADsManager::RewardedOffersShown() {
    const ADsManager* ads = Instance();
    return ads && ads->CanEverOfferRewardVideo();
}

void ADsManager::ShowRewardVideo(const std::string&, RewardFunc, RewardFunc) {}

void ADsManager::ShowInter(const std::string&) {}

// The manager that already exists in the scene, if any, is the instance.
void ADsManager::Awake() {
    if (!_instance) {
        _instance = engine::Ref<ADsManager>(world().FindObjectOfType<ADsManager>());
    }
}

// Becomes the instance if there is none. A second manager removes its own object; the instance
// always stays, so that two managers starting in the same frame do not both go.
void ADsManager::Start() {
    if (!_instance) {
        _instance = engine::Ref<ADsManager>(this);
    }
    if (_instance.get() != this && world().FindObjectsOfType<ADsManager>().size() > 1) {
        engine::Destroy(gameObject());
        return;
    }
    // Rewritten at every start, so the opening pause counts from this run. A surplus manager has
    // returned above and does not move the time.
    PlayerPrefs::SetString(savedStartGameTime, engine::Clock::Format(engine::Clock::Now()));
}

// Marks both cached answers out of date every frame, while HasADs keeps its last value.
void ADsManager::LateUpdate() {
    _hasRewardCache.NeedUpdate = true;
    _hasInterCache.NeedUpdate = true;
}

// To be called once per manager: each call starts another routine working on the same queue.
void ADsManager::StartRequest() {
    _adsInit = true;
    ScheduleRequest(AdType::RewardedVideo);
    ScheduleRequest(AdType::Interstitial);
    StartRoutine(RequestRoutine());
    Log::Info(START_REQUEST_LOG);
}

// A format that is already waiting keeps its place, and the queue is served from the front.
void ADsManager::ScheduleRequest(AdType type) {
    if (std::find(queue.begin(), queue.end(), type) == queue.end()) {
        queue.push_back(type);
    }
}

// Once a second: the first pending format is taken when the last load is request_delay old.
// This is where a connected service would be asked for a load of that format.
engine::Routine ADsManager::RequestRoutine() {
    while (true) {
        co_await engine::Seconds{1.0};
        // The comparison is strict: after a load taken at 10 s, the next goes at the first check
        // later than 13 s.
        if (!queue.empty() && engine::Time::time() - stamp_request > request_delay) {
            queue.erase(queue.begin());
            stamp_request = engine::Time::time();
        }
    }
}

// Wall-clock times are used because the last interstitial may date from an earlier run. Without a
// readable start time the answer is no; without a readable last time the second pause is skipped.
// Started 130 s ago and last shown 15 s ago gives false, since 15 is not above 20; at 21 s it
// gives true.
bool ADsManager::CanShowInter() const {
    using std::chrono::duration;
    const auto now = engine::Clock::Now();
    const auto secondsSince = [&](const std::string& key) -> std::optional<double> {
        if (!PlayerPrefs::HasKey(key)) {
            return std::nullopt;
        }
        const auto stored = engine::Clock::Parse(PlayerPrefs::GetString(key));
        if (!stored) {
            return std::nullopt;
        }
        return duration<double>(now - *stored).count();
    };
    const auto sinceStart = secondsSince(savedStartGameTime);
    if (!sinceStart || *sinceStart <= StartTimeADsPause) {
        return false;
    }
    const auto sinceLast = secondsSince(savedTimeData);
    return !sinceLast || *sinceLast > timeADsPause;
}

// The text must be in the form Clock::Parse reads, or CanShowInter acts as if no interstitial had
// been shown.
void ADsManager::AdsShowed(const std::string& time) const {
    PlayerPrefs::SetString(savedTimeData, time);
}

void ADsManager::SetCounters(const AttributionStatistics* statistics,
                             const AttributionConversions* conversions) {
    // Both pointers are borrowed: the counters must outlive their use here or be replaced by null,
    // which turns the counting off.
    _statistics = statistics;
    _conversions = conversions;
}

engine::AnalyticsClient& ADsManager::analytics() const {
    return _analytics ? *_analytics : engine::AnalyticsClient::Shared();
}

void ADsManager::OnApplicationPause(bool paused) {
    // Empty until the first rewarded video opens, when there is no timer to pause yet.
    if (currentRewardedVideoPlacement.empty()) {
        return;
    }
    if (paused) {
        analytics().PauseTimer(currentRewardedVideoPlacement);
    } else {
        analytics().ResumeTimer(currentRewardedVideoPlacement);
    }
}

void ADsManager::OnRewardedVideoOpened(const std::string& placement) {
    currentRewardedVideoPlacement = placement;
    analytics().StartTimer(placement);
}

void ADsManager::OnRewardedVideoClosed() {
    // Relies on OnRewardedVideoOpened having set the placement and started its timer.
    const std::int64_t duration = analytics().StopTimer(currentRewardedVideoPlacement);
    analytics().AddAdEvent(engine::AdAction::Show, engine::AdType::RewardedVideo, adNetwork,
                           currentRewardedVideoPlacement, duration);
}

void ADsManager::OnRewardedVideoRewarded() {
    analytics().AddAdEvent(engine::AdAction::RewardReceived, engine::AdType::RewardedVideo,
                           adNetwork, currentRewardedVideoPlacement);
    // Rewarded videos and interstitials share the ad_performed counter, but each has its own
    // conversion counter.
    if (_statistics) {
        _statistics->IncValue(_statistics->conf.ad_performed);
    }
    if (_conversions) {
        _conversions->IncValue(_conversions->conf.reward_video, 1);
    }
    ScheduleRequest(AdType::RewardedVideo);
    // The callback runs last, when the event, the counters and the next load are already dealt
    // with. The test is needed because calling an empty std::function throws.
    if (GetReward) {
        GetReward();
    }
}

// A failure sends no event and raises no counter.
void ADsManager::OnRewardedVideoFailed() {
    ScheduleRequest(AdType::RewardedVideo);
    if (FailReward) {
        FailReward();
    }
}

// The show event goes out at opening, unlike a rewarded video's, which waits for the closing
// because it carries a duration.
void ADsManager::OnInterstitialOpened(const std::string& placement) {
    currentInterstitialVideoPlacement = placement;
    analytics().AddAdEvent(engine::AdAction::Show, engine::AdType::Interstitial, adNetwork,
                           placement);
    if (_statistics) {
        _statistics->IncValue(_statistics->conf.ad_performed);
    }
    if (_conversions) {
        _conversions->IncValue(_conversions->conf.interstitial, 1);
    }
}

void ADsManager::OnInterstitialLeftApplication() {
    analytics().AddAdEvent(engine::AdAction::Clicked, engine::AdType::Interstitial, adNetwork,
                           currentInterstitialVideoPlacement);
}

// Leaves the pacing alone: the time of the last interstitial is stored by AdsShowed, which has to
// be called separately.
void ADsManager::OnInterstitialEnded() {
    ScheduleRequest(AdType::Interstitial);
}

// Loading counts as showing for a banner. It raises the banner conversion but not ad_performed.
void ADsManager::OnBannerLoaded() {
    analytics().AddAdEvent(engine::AdAction::Show, engine::AdType::Banner, adNetwork,
                           currentBannerPlacement);
    if (_conversions) {
        _conversions->IncValue(_conversions->conf.banner, 1);
    }
}

void ADsManager::OnBannerClicked() {
    analytics().AddAdEvent(engine::AdAction::Clicked, engine::AdType::Banner, adNetwork,
                           currentBannerPlacement);
}

} // namespace game
