#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AnalyticsClient;
}

namespace game {

class AttributionConversions;
class AttributionStatistics;

// A callback of a rewarded video: the reward, or its failure.
using RewardFunc = std::function<void()>;

// A cached answer to "is an advertisement of this format available?".
struct HasAdsResultCache {
    bool NeedUpdate = true; // ask again before trusting HasADs
    bool HasADs = false;
};

// The one place through which the game asks for advertisements: rewarded videos, interstitials
// and a banner, by placement name. No advertising mediation service is connected: no video and
// no interstitial is ever available and show requests do nothing, so no reward callback is ever
// called. The request queue, the interstitial pacing and the stored times are kept, with their
// constants, for a connection to come.
class ADsManager : public engine::Component {
public:
    enum class AdType : std::uint8_t { RewardedVideo, Interstitial };

    static ADsManager* Instance();             // the manager of the run; nullptr before one exists
    static bool AdsInit() { return _adsInit; } // StartRequest has run

    bool HasRewardVideo() const { return false; }
    // Whether a rewarded video could ever be offered: only through a connected advertising
    // service, and none is. While it is false the windows leave their rewarded offers out (the
    // win window's multiplier, the lose window's skip) rather than show buttons stuck loading.
    bool CanEverOfferRewardVideo() const { return false; }
    // The one rule every rewarded offer follows: there is a manager and it can offer videos.
    static bool RewardedOffersShown();
    // Nothing is shown: neither callback is called.
    void ShowRewardVideo(const std::string& placement, RewardFunc success, RewardFunc fail);
    void RequestReward() {}
    bool HasInter() const { return false; }
    void ShowInter(const std::string& placement);
    void RequestInter() {}
    void ShowBaner() {}
    void RequestBanner() {}
    void HideBanner() {}
    void DestroyBanner() {}

    // Starts loading advertisements through the request routine (not called in this game).
    void StartRequest();
    void ScheduleRequest(AdType type); // queued unless already queued
    // Interstitial pacing: 120 s after the start of the game, then 20 s between two.
    bool CanShowInter() const;
    void AdsShowed(const std::string& time) const; // a shown interstitial's time, as stored text

    // What a connected service's events report, through these hooks; nothing calls them while no
    // service is connected. The counters are the root object's (absent until its loading
    // routine creates them: then nothing is counted); analytics is the run's shared client.
    void SetCounters(const AttributionStatistics* statistics,
                     const AttributionConversions* conversions);
    void SetAnalytics(engine::AnalyticsClient* analytics) { _analytics = analytics; }
    void OnRewardedVideoOpened(const std::string& placement); // starts the placement's ad timer
    void OnRewardedVideoClosed();                             // show event with the timer's time
    void OnRewardedVideoRewarded();                           // counts, then GetReward
    void OnRewardedVideoFailed();                             // next load, then FailReward
    void OnInterstitialOpened(const std::string& placement);
    void OnInterstitialLeftApplication(); // the player followed the interstitial out
    void OnInterstitialEnded();           // shown or failed: the next one is loaded
    void OnBannerLoaded();
    void OnBannerClicked();
    void OnApplicationPause(bool paused) override; // pauses the open rewarded video's timer

    // Held back until the second level starts (the root object clears it).
    bool InterIsDisabled = true;

    // Ad-unit ids of the mediation service, one per format: settings of a connection to come.
    const std::vector<std::string> _bannerAdUnits{"00000000000000000000000000000000"};
    const std::vector<std::string> _interstitialAdUnits{"00000000000000000000000000000000"};
    const std::vector<std::string> _rewardedAdUnits{"00000000000000000000000000000000"};
    bool _canCollectPersonalInfo = false;  // consent state; not consulted
    bool _shouldShowConsentDialog = false; // consent state; not consulted
    std::optional<bool> _isGdprApplicable; // consent state; not consulted
    std::string currentBannerID;

    const std::string savedTimeData = "LastShowInterTime";       // key: last interstitial
    const std::string savedStartGameTime = "savedStartGameTime"; // key: the game's start
    float timeADsPause = 20.0f;       // seconds between two interstitials at least
    float StartTimeADsPause = 120.0f; // no interstitial in the first seconds of a run

    RewardFunc GetReward;  // the current rewarded video's reward
    RewardFunc FailReward; // the current rewarded video's failure
    std::string currentRewardedVideoPlacement;
    std::string currentInterstitialVideoPlacement;
    std::string currentBannerPlacement = "bottom";
    HasAdsResultCache _hasRewardCache;
    HasAdsResultCache _hasInterCache;

    std::vector<AdType> queue;  // pending loads, each type at most once
    float request_delay = 3.0f; // seconds of game time between two loads at least
    double stamp_request = 0.0; // game time of the last load

    static constexpr const char* START_REQUEST_LOG = "ADsManager: StartRequest()";
    std::string adNetwork = "none"; // the ad network the events name: a setting of a connection

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine RequestRoutine();
    engine::AnalyticsClient& analytics() const;

    engine::AnalyticsClient* _analytics = nullptr; // null: the shared client
    const AttributionStatistics* _statistics = nullptr;
    const AttributionConversions* _conversions = nullptr;

    static inline engine::Ref<ADsManager> _instance;
    static inline bool _adsInit = false;
};

} // namespace game
