/*
 * Exercises the ad manager without a connected ad service: show requests go unanswered, the start
 * time is stored, interstitials are paced from stored times and requests wait in a queue. Each
 * test puts a preferences fixture in place, builds its own world, adds the manager as a component
 * and steps the world before checking it. The last test calls the service event handlers by hand
 * and follows their effects into the analytics file, the counters, the callbacks and the queue.
 * The clock is process-wide, so a test that sets it resets it at its end.
 */
#include "game/services/ADsManager.h"
#include "game/services/AttributionConversions.h"
#include "game/services/AttributionStatistics.h"

#include "engine/platform/AnalyticsClient.h"
#include "game/config/records/ConfConversions.h"
#include "game/config/records/ConfStatistics.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/game/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace game {
namespace {

using engine::Clock;
using engine::PlayerPrefs;

TEST(ADsManagerTest, NothingIsEverAvailableAndNoCallbackIsCalled) {
    testing::MemoryPrefs prefs;
    engine::World world;
    ADsManager& ads = *world.CreateObject("ADs")->AddComponent<ADsManager>();
    world.Step();
    int calls = 0;
    // Both callbacks raise the same counter, so a single zero check covers success and failure
    // alike.
    ads.ShowRewardVideo(
        "win", [&] { ++calls; }, [&] { ++calls; });
    ads.ShowInter("map");
    ads.ShowBaner();
    // Ten more frames give a delayed callback time to appear; without them the count would prove
    // nothing beyond the calls themselves.
    for (int i = 0; i < 10; ++i) {
        world.Step();
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads.HasRewardVideo());
    EXPECT_FALSE(ads.HasInter());
    EXPECT_TRUE(ads.InterIsDisabled);
    EXPECT_FALSE(ADsManager::AdsInit());
    // The two queries above must not mark their caches as fresh, so both flags are still set here.
    EXPECT_TRUE(ads._hasRewardCache.NeedUpdate && ads._hasInterCache.NeedUpdate);
}

TEST(ADsManagerTest, TheFirstManagerStaysTheInstanceAndStoresTheStartTime) {
    testing::MemoryPrefs prefs;
    // Set before the manager exists, because the start time it stores is read from this clock and
    // compared as text below.
    Clock::Set(Clock::FromLocal({2026, 3, 1, 10, 0, 0}));
    engine::World world;
    ADsManager& first = *world.CreateObject("ADs")->AddComponent<ADsManager>();
    engine::GameObject* secondObject = world.CreateObject("ADs copy");
    secondObject->AddComponent<ADsManager>();
    // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle after
    // the steps.
    engine::Ref<engine::GameObject> second(secondObject);
    world.Step();
    world.Step();
    EXPECT_EQ(ADsManager::Instance(), &first);
    EXPECT_FALSE(second);
    EXPECT_EQ(world.FindObjectsOfType<ADsManager>().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("savedStartGameTime"), "2026-03-01 10:00:00");
    Clock::Reset();
}

// The pacing a connected service would use: 120 s after the start, then 20 s between two.
TEST(ADsManagerTest, PacesInterstitialsFromTheStoredTimes) {
    testing::MemoryPrefs prefs;
    const auto start = Clock::FromLocal({2026, 3, 1, 10, 0, 0});
    Clock::Set(start);
    engine::World world;
    ADsManager& ads = *world.CreateObject("ADs")->AddComponent<ADsManager>();
    world.Step();
    using std::chrono::seconds;
    struct Case {
        int now;                 // seconds after the start
        std::optional<int> last; // last interstitial, seconds after the start
        bool allowed;
    } cases[] = {{119, {}, false}, {121, {}, true}, {130, 115, false}, {140, 119, true}};
    // Traced: 119 s is short of 120; 121 s passes with no earlier interstitial; 130 s fails as the
    // last was 15 s ago; 140 s passes as the last was 21 s ago.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        // Removes the time stored by the previous case, so that a case without a last interstitial
        // really has none.
        PlayerPrefs::DeleteKey(ads.savedTimeData);
        if (c.last) {
            ads.AdsShowed(Clock::Format(start + seconds(*c.last)));
        }
        Clock::Set(start + seconds(c.now));
        EXPECT_EQ(ads.CanShowInter(), c.allowed);
    }
    // The clock still stands at 140 s, where the last case was allowed, so the refusal comes from
    // the missing start time alone.
    PlayerPrefs::DeleteKey(ads.savedStartGameTime);
    EXPECT_FALSE(ads.CanShowInter());
    Clock::Reset();
}

TEST(ADsManagerTest, RequestsLeaveTheQueueOneFormatAtATime) {
    testing::MemoryPrefs prefs;
    testing::LogCapture log;
    engine::World world;
    ADsManager& ads = *world.CreateObject("ADs")->AddComponent<ADsManager>();
    world.Step();
    // This queues two formats, the interstitial among them, so scheduling it again must leave the
    // size at 2.
    ads.StartRequest();
    ads.ScheduleRequest(ADsManager::AdType::Interstitial); // already queued
    EXPECT_TRUE(ADsManager::AdsInit());
    EXPECT_TRUE(log.Has("ADsManager: StartRequest()"));
    EXPECT_EQ(ads.queue.size(), 2u);
    // One request has left by 4.5 s and both by 8.5 s of game time; the interstitial is the one
    // that stays longer.
    while (engine::Time::time() < 4.5) {
        world.Step();
    }
    EXPECT_EQ(ads.queue, (std::vector{ADsManager::AdType::Interstitial}));
    while (engine::Time::time() < 8.5) {
        world.Step();
    }
    EXPECT_TRUE(ads.queue.empty());
}

} // namespace
} // namespace game

namespace game {
namespace {

// What a connected service would report reaches analytics, the counters and the callbacks.
TEST(ADsManagerTest, ServiceEventsReportAndCountThroughTheHooks) {
    testing::MemoryPrefs prefs;
    testing::TempFolder folder;
    Clock::Set(Clock::FromLocal({2026, 3, 1, 10, 0, 0}));
    engine::AnalyticsClient analytics;
    analytics.Initialize(folder.path());
    auto statisticsRecord = std::make_shared<ConfStatistics>();
    statisticsRecord->ad_performed.name = "ad_performed";
    auto conversionsRecord = std::make_shared<ConfConversions>();
    conversionsRecord->reward_video.name = "reward_video";
    conversionsRecord->reward_video.value = 1;
    conversionsRecord->interstitial.name = "interstitial";
    conversionsRecord->interstitial.value = 3;
    conversionsRecord->banner.name = "banner";
    conversionsRecord->banner.value = 10;
    const AttributionStatistics statistics(statisticsRecord);
    const AttributionConversions conversions(conversionsRecord);

    engine::World world;
    ADsManager& ads = *world.CreateObject("ADs")->AddComponent<ADsManager>();
    ads.SetAnalytics(&analytics);
    ads.SetCounters(&statistics, &conversions);
    world.Step();
    int rewards = 0;
    int failures = 0;
    ads.GetReward = [&] { ++rewards; };
    ads.FailReward = [&] { ++failures; };

    // The show is reported with its duration, which is known at closing: 3 s before the pause plus
    // 2 s after it make 5000 ms, and the 30 s in the background do not count.
    ads.OnRewardedVideoOpened("win");
    Clock::Advance(std::chrono::seconds(3));
    ads.OnApplicationPause(true);
    Clock::Advance(std::chrono::seconds(30));
    ads.OnApplicationPause(false);
    Clock::Advance(std::chrono::seconds(2));
    ads.OnRewardedVideoClosed();
    ads.OnRewardedVideoRewarded();
    ads.OnRewardedVideoFailed();
    ads.OnInterstitialOpened("map");
    ads.OnInterstitialLeftApplication();
    ads.OnBannerLoaded();

    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(statistics.GetValue("ad_performed"), 2);
    EXPECT_EQ(conversions.GetValue("collected_points"), 1);
    // One event counts as 1 here; the 3 and 10 set in the records are not added to the counters.
    EXPECT_EQ(conversions.GetValue("interstitial"), 1);
    EXPECT_EQ(conversions.GetValue("banner"), 1);
    const auto lines = testing::ReadJsonLines(folder / engine::AnalyticsClient::FILE_NAME);
    // The session start comes first, followed by five events; the failed video calls its callback
    // but adds no line.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1]["fields"], (nlohmann::json{{"action", "show"},
                                                  {"ad_type", "rewarded_video"},
                                                  {"network", "none"},
                                                  {"placement", "win"},
                                                  {"duration_ms", 5000}}));
    EXPECT_EQ(lines[2]["fields"]["action"], "reward_received");
    EXPECT_EQ(lines[3]["fields"]["placement"], "map");
    EXPECT_EQ(lines[4]["fields"]["action"], "clicked");
    EXPECT_EQ(lines[5]["fields"]["placement"], "bottom");
    // The rewarded video is queued again, once, although it was both closed and failed; the opened
    // interstitial is not.
    EXPECT_EQ(ads.queue, (std::vector{ADsManager::AdType::RewardedVideo}));
    Clock::Reset();
}

} // namespace
} // namespace game
