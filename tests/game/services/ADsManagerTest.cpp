#include "game/services/ADsManager.h"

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
    ads.ShowRewardVideo(
        "win", [&] { ++calls; }, [&] { ++calls; });
    ads.ShowInter("map");
    ads.ShowBaner();
    for (int i = 0; i < 10; ++i)
        world.Step();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads.HasRewardVideo());
    EXPECT_FALSE(ads.HasInter());
    EXPECT_TRUE(ads.InterIsDisabled);
    EXPECT_FALSE(ADsManager::AdsInit());
    EXPECT_TRUE(ads._hasRewardCache.NeedUpdate && ads._hasInterCache.NeedUpdate);
}

TEST(ADsManagerTest, TheFirstManagerStaysTheInstanceAndStoresTheStartTime) {
    testing::MemoryPrefs prefs;
    Clock::Set(Clock::FromLocal({2026, 3, 1, 10, 0, 0}));
    engine::World world;
    ADsManager& first = *world.CreateObject("ADs")->AddComponent<ADsManager>();
    engine::GameObject* secondObject = world.CreateObject("ADs copy");
    secondObject->AddComponent<ADsManager>();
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        PlayerPrefs::DeleteKey(ads.savedTimeData);
        if (c.last)
            ads.AdsShowed(Clock::Format(start + seconds(*c.last)));
        Clock::Set(start + seconds(c.now));
        EXPECT_EQ(ads.CanShowInter(), c.allowed);
    }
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
    ads.StartRequest();
    ads.ScheduleRequest(ADsManager::AdType::Interstitial); // already queued
    EXPECT_TRUE(ADsManager::AdsInit());
    EXPECT_TRUE(log.Has("ADsManager: StartRequest()"));
    EXPECT_EQ(ads.queue.size(), 2u);
    while (engine::Time::time() < 4.5)
        world.Step();
    EXPECT_EQ(ads.queue, (std::vector{ADsManager::AdType::Interstitial}));
    while (engine::Time::time() < 8.5)
        world.Step();
    EXPECT_TRUE(ads.queue.empty());
}

} // namespace
} // namespace game
