/*
 * Checks how the start-up code drives the social, attribution and notification clients. The social
 * network tests turn command line arguments into launch options, apply them to a client, start it
 * and then step a world, because its results arrive with the frames. Outcomes are read from the
 * client's state, the captured log and the engine clock. Reachability and the attribution
 * instances are shared beyond a single test, so the tests that touch them also put them back.
 */
#include "engine/platform/AttributionClient.h"
#include "engine/platform/LocalNotificationClient.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/SocialClient.h"
#include "game/services/ServiceSettings.h"
#include "game/services/ServicesStartup.h"

#include "apps/rushline/CommandLine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/game/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

namespace game {
namespace {

ServiceSettings WithAppId(std::string id) {
    ServiceSettings settings;
    settings.SocialAppId = std::move(id);
    return settings;
}

// The views are only borrowed; the callers pass string literals, which outlive the parsing. An
// empty list stands for a launch without arguments.
LaunchOptions Options(std::vector<std::string_view> args) {
    return CommandLine::Parse(args);
}

TEST(SocialNetworkTest, InitialisesOnTheNextFrameAndOnlyActivatesAfterwards) {
    testing::LogCapture log;
    engine::World world;
    engine::SocialClient social;
    ServicesStartup::ApplyLaunchOptions(Options({}), social);
    ServicesStartup::StartSocialNetwork(social, world, WithAppId("1234567890"));
    // Starting only requests the initialisation; the first frame completes it and activates the
    // client once.
    EXPECT_FALSE(social.IsInitialized());
    world.Step();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(social.activationCount(), 1);
    EXPECT_TRUE(log.Has("Social network: initialized"));
    // On a client that is already initialised, a start activates at once: the count goes from 1 to
    // 2 with no frame in between.
    ServicesStartup::StartSocialNetwork(social, world, WithAppId("1234567890"));
    EXPECT_EQ(social.activationCount(), 2);
    // A repeated initialisation would show up in this frame as a second log line.
    world.Step();
    EXPECT_EQ(log.Count("Social network: initialized"), 1);
}

TEST(SocialNetworkTest, AFailedInitialisationIsOneLineAndNothingElse) {
    struct Case {
        std::vector<std::string_view> args;
        std::string appId;
        std::string reason;
    } cases[] = {
        {{"--social-fail"}, "1234567890", "initialisation refused (--social-fail)"},
        {{}, "", "no application id is set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Log, world and client are new for each case, so the single expected error belongs to
        // that case alone.
        testing::LogCapture log;
        engine::World world;
        engine::SocialClient social;
        ServicesStartup::ApplyLaunchOptions(Options(c.args), social);
        ServicesStartup::StartSocialNetwork(social, world, WithAppId(c.appId));
        // One frame is enough for an initialisation to finish; the further four would reveal a
        // retry or a repeated error.
        for (int i = 0; i < 5; ++i) {
            world.Step();
        }
        EXPECT_FALSE(social.IsInitialized());
        EXPECT_EQ(social.activationCount(), 0);
        EXPECT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(log.Has("Social network: failed to initialize: " + c.reason)) << log.All();
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

// While the network's own screen covers the game its clock stands still; it runs on once shown.
TEST(SocialNetworkTest, CoveringTheGameStopsItsClockForTheCoverTime) {
    testing::LogCapture log;
    engine::World world;
    engine::SocialClient social;
    // The argument is the cover time in seconds, here 1, which the limits 0.95 and 1.1 below
    // enclose.
    ServicesStartup::ApplyLaunchOptions(Options({"--social-cover", "1"}), social);
    ServicesStartup::StartSocialNetwork(social, world, WithAppId("1234567890"));
    world.Step();
    EXPECT_FALSE(social.gameShown());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(log.Has("Social network: game is hidden"));
    const double gameTime = engine::Time::time();
    // The wait has to use unscaled time: game time stands still at scale 0, so a loop on it would
    // never end. The limits are absolute, so the unscaled clock must start near zero in this test.
    while (engine::Time::unscaledTime() < 0.95) {
        world.Step();
    }
    EXPECT_EQ(engine::Time::time(), gameTime);
    EXPECT_FALSE(social.gameShown());
    while (engine::Time::unscaledTime() < 1.1) {
        world.Step();
    }
    EXPECT_TRUE(social.gameShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.Has("Social network: game is shown"));
    // With the scale back at 1, one more frame moves game time past the value stored while
    // covered.
    world.Step();
    EXPECT_GT(engine::Time::time(), gameTime);
}

TEST(SocialNetworkTest, OfflineOptionReachesTheReachabilityQuery) {
    engine::SocialClient social;
    ServicesStartup::ApplyLaunchOptions(Options({"--offline"}), social);
    EXPECT_EQ(engine::Reachability::internetReachability(),
              engine::NetworkReachability::NotReachable);
    // The forced offline state outlives the client, so options without the switch must clear it;
    // this also leaves later tests online.
    ServicesStartup::ApplyLaunchOptions(Options({}), social);
    EXPECT_FALSE(engine::Reachability::forcedOffline());
}

// The start-up opens the clients on the data folder; a resume connects the attribution again.
TEST(ServicesStartupTest, OpensTheClientsAndConnectsTheAttributionByItsKey) {
    testing::TempFolder folder;
    testing::LogCapture log;
    // Instances persist between tests; without this reset, an earlier connect could upset the
    // count of 2 expected below.
    engine::AttributionClient::ResetInstances();
    ServicesStartup::OpenClients(folder.path());
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(engine::LocalNotificationClient::Current(), nullptr);
    EXPECT_FALSE(engine::LocalNotificationClient::Current()->inMemory());
    ServiceSettings settings;
    EXPECT_EQ(ServicesStartup::AttributionConnect(settings), nullptr);
    EXPECT_TRUE(log.Has("Attribution: no API key is set (AttributionKey)"));
    settings.AttributionKey = "K0000000000000000000000000000001";
    engine::AttributionClient* client = ServicesStartup::AttributionConnect(settings);
    ASSERT_NE(client, nullptr);
    // The same key yields the same client, yet each call counts as a connect and adds a line to
    // the record file: two calls, two lines.
    EXPECT_EQ(ServicesStartup::AttributionConnect(settings), client);
    EXPECT_EQ(client->connectCount(), 2);
    EXPECT_EQ(testing::ReadJsonLines(folder / engine::AttributionClient::FILE_NAME).size(), 2u);
    // The key itself must stay out of the log.
    EXPECT_FALSE(log.Has(settings.AttributionKey));
    // Detach the notification client and the record folder before the temporary folder is deleted
    // at the end of the scope, so that later tests don't use paths inside it.
    engine::LocalNotificationClient::Use(nullptr);
    engine::AttributionClient::SetRecordFolder({});
    engine::AttributionClient::ResetInstances();
}

} // namespace
} // namespace game
