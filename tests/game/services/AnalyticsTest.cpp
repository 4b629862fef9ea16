/*
 * Checks analytics, remote configuration, attribution and service settings through what they leave
 * behind: JSON lines on disk, requests at a local HTTP server, log lines and values in Settings.
 * Analytics events go to a file and, once an endpoint is set, through a queue to the server in
 * batches. Remote values come from delivered text, a file or a server, and reach Settings through
 * the handler, called directly or by the start-up routine that waits for them. Several tests also
 * check that keys stay out of logs and records. Settings, the clock, the launch options and the
 * attribution instances are process-wide, so tests that change them put them back.
 */
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/AttributionClient.h"
#include "engine/platform/Reachability.h"
#include "game/services/AnalyticsStartup.h"
#include "game/services/RemoteConfigHandler.h"
#include "game/services/ServiceSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/persistence/Settings.h"
#include "game/util/LaunchOptions.h"
#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/game/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace game {
namespace {

using engine::AnalyticsClient;
using engine::Clock;
using nlohmann::json;

// Steps the world until the condition holds or the frames run out.
template <class F> int StepUntil(engine::World& world, F done, int maxFrames) {
    int frames = 0;
    // The condition is tested before each step, so one that already holds costs no frame. Running
    // out of frames is not reported here; callers must check the result themselves.
    while (!done() && frames < maxFrames) {
        world.Step();
        ++frames;
        // Server and network work need real time, which stepping alone does not give them. With
        // 20000 frames the pauses add up to at least 4 s before a wait gives up.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return frames;
}
using testing::LogCapture;
using testing::ReadJsonLines;
using testing::TempFolder;

TEST(AnalyticsClientTest, WritesOneLinePerEventOfEveryKind) {
    TempFolder folder;
    Clock::Set(Clock::FromLocal({2026, 5, 4, 19, 59, 30}));
    {
        AnalyticsClient analytics;
        // Must come before Initialize, which writes the session_start line that carries the build.
        analytics.ConfigureBuild("0.1.0");
        ASSERT_TRUE(analytics.Initialize(folder.path()));
        analytics.AddProgressionEvent(engine::ProgressionStatus::Start, "world_01 - location_007");
        analytics.AddProgressionEvent(engine::ProgressionStatus::Complete,
                                      "world_01 - location_007");
        analytics.AddProgressionEvent(engine::ProgressionStatus::Fail, "world_01 - location_008");
        analytics.AddResourceEvent(engine::ResourceFlow::Source, "gold", 120, "win", "video_ad");
        analytics.AddResourceEvent(engine::ResourceFlow::Sink, "gold", 300, "buff", "SpeedBuff");
        analytics.AddDesignEvent("UI:Opened:Map");
        analytics.StartTimer("win");
        Clock::Advance(std::chrono::seconds(2));
        analytics.PauseTimer("win"); // the game was in the background for a minute
        Clock::Advance(std::chrono::seconds(60));
        analytics.ResumeTimer("win");
        Clock::Advance(std::chrono::milliseconds(500));
        // StopTimer gives the time without the pause: 2 s before it and 0.5 s after it make the
        // 2500 ms expected below.
        analytics.AddAdEvent(engine::AdAction::Show, engine::AdType::RewardedVideo, "local", "win",
                             analytics.StopTimer("win"));
    }
    const auto lines = ReadJsonLines(folder / AnalyticsClient::FILE_NAME);
    // One session start, three progression, two resource, one design and one ad event make 8.
    ASSERT_EQ(lines.size(), 8u);
    const std::string session = lines[0]["session"];
    EXPECT_EQ(session.size(), 32u);
    // The session id on each line is what tells runs apart when several of them append to the same
    // file.
    for (const json& line : lines) {
        EXPECT_EQ(line["session"], session);
        EXPECT_TRUE(line.contains("time") && line.contains("kind") && line.contains("fields"));
    }
    EXPECT_EQ(lines[0]["time"], "2026-05-04 19:59:30");
    EXPECT_EQ(lines[0]["kind"], "session_start");
    EXPECT_EQ(lines[0]["fields"], (json{{"build", "0.1.0"}}));
    EXPECT_EQ(lines[1]["fields"],
              (json{{"status", "start"}, {"progression", "world_01 - location_007"}}));
    EXPECT_EQ(lines[2]["fields"]["status"], "complete");
    EXPECT_EQ(lines[3]["fields"]["status"], "fail");
    EXPECT_EQ(lines[4]["kind"], "resource");
    EXPECT_EQ(lines[4]["fields"], (json{{"flow", "source"},
                                        {"currency", "gold"},
                                        {"amount", 120.0},
                                        {"item_type", "win"},
                                        {"item_id", "video_ad"}}));
    EXPECT_EQ(lines[5]["fields"]["flow"], "sink");
    EXPECT_EQ(lines[6]["kind"], "design");
    EXPECT_EQ(lines[6]["fields"], (json{{"event_id", "UI:Opened:Map"}}));
    EXPECT_EQ(lines[7]["kind"], "ad");
    EXPECT_EQ(lines[7]["fields"], (json{{"action", "show"},
                                        {"ad_type", "rewarded_video"},
                                        {"network", "local"},
                                        {"placement", "win"},
                                        {"duration_ms", 2500}}));
    Clock::Reset();
}

// Each line is on disk once its call returns: a second run (or a reader after a crash) sees
// every earlier line, and the new run appends under a new session.
TEST(AnalyticsClientTest, LinesSurviveARestartAndTheNextRunAppends) {
    TempFolder folder;
    AnalyticsClient first;
    first.Initialize(folder.path());
    first.AddDesignEvent("UI:Opened:Shop");
    // Read while the first client is still open, so the lines cannot depend on its destructor: the
    // session start and one event.
    ASSERT_EQ(ReadJsonLines(folder / AnalyticsClient::FILE_NAME).size(), 2u); // still open

    AnalyticsClient second;
    second.Initialize(folder.path());
    second.AddDesignEvent("UI:Opened:Map", 2.0f);
    const auto lines = ReadJsonLines(folder / AnalyticsClient::FILE_NAME);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0]["session"], lines[2]["session"]);
    // The value appears because one was passed; a design event without one has event_id as its
    // sole field.
    EXPECT_EQ(lines[3]["fields"], (json{{"event_id", "UI:Opened:Map"}, {"value", 2.0}}));
}

// With an endpoint, events also go out in batches; a refused post keeps them queued (logged
// once, without the key) and a later one sends them; offline, nothing is tried.
TEST(AnalyticsClientTest, PostsQueuedEventsToTheEndpointUntilItAcceptsThem) {
    // Atomic because the server's handler may read it on another thread while the test changes it.
    std::atomic<int> status{500};
    testing_http::LocalHttpServer server([&](const testing_http::Request&) {
        return testing_http::Response{status.load(), "ok"};
    });
    TempFolder folder;
    LogCapture log;
    engine::World world;
    const std::string key = "analytics-secret-key";
    AnalyticsClient analytics;
    // Set before Initialize, so that the session start is queued for sending as well; the queue
    // count below includes it.
    analytics.SetEndpoint(server.Url("/events?token=abc"), key);
    analytics.Initialize(folder.path());
    analytics.StartUploads(world, 0.05);
    analytics.AddDesignEvent("UI:Opened:Map");
    analytics.AddDesignEvent("UI:Opened:Shop");
    // Waits for two posts, not one, so that a retry after a refusal has taken place before the log
    // is counted.
    StepUntil(
        world, [&] { return server.requests().size() >= 2; }, 20000);
    ASSERT_GE(server.requests().size(), 2u);
    // The session start and two design events are all still queued, since a refusal removes
    // nothing.
    EXPECT_EQ(analytics.uploader()->queued(), 3u);
    EXPECT_EQ(log.Count("Analytics: cannot send events to"), 1) << log.All();
    EXPECT_FALSE(log.Has(key) || log.Has("token=abc"));

    engine::Reachability::SetForcedOffline(true);
    // Taken once offline is forced; the count has to stay the same through the 30 frames that
    // follow.
    const std::size_t tried = server.requests().size();
    for (int i = 0; i < 30; ++i) {
        world.Step();
    }
    EXPECT_EQ(server.requests().size(), tried);
    engine::Reachability::SetForcedOffline(false);

    status = 200;
    StepUntil(
        world, [&] { return analytics.uploader()->queued() == 0; }, 20000);
    EXPECT_EQ(analytics.uploader()->queued(), 0u);
    analytics.AddDesignEvent("UI:Opened:Map"); // appended to the rewritten queue
    EXPECT_EQ(analytics.uploader()->queued(), 1u);

    // Still the accepted batch, because the event added after it has been queued without another
    // step of the world.
    const testing_http::Request sent = server.requests().back();
    EXPECT_EQ(sent.method, "POST");
    // The key travels in a header of the request; the checks below make sure that it reaches
    // neither the event file nor the queue file.
    EXPECT_NE(sent.headers.find("X-Api-Key: " + key), std::string::npos);
    const json batch = json::parse(sent.body);
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_EQ(batch[0]["kind"], "session_start");
    EXPECT_EQ(batch[2]["fields"]["event_id"], "UI:Opened:Shop");
    EXPECT_EQ(testing::ReadText(folder / AnalyticsClient::FILE_NAME).find(key), std::string::npos);
    EXPECT_EQ(testing::ReadText(folder / engine::AnalyticsUploader::QUEUE_FILE).find(key),
              std::string::npos);
}

// A queue line cut short by a killed game, with the next event glued to it, once made every post
// malformed, so that the endpoint refused them all and nothing was sent again: lines that are
// not events leave the queue with the batch, reported once.
TEST(AnalyticsClientTest, QueueLinesThatAreNotEventsDoNotBlockTheQueue) {
    testing_http::LocalHttpServer server([](const testing_http::Request& r) {
        // Parsing with exceptions turned off yields a discarded value for malformed text, which is
        // not an array. A single bad line in the batch would therefore get a 400, and the queue
        // would never empty.
        const json body = json::parse(r.body, nullptr, false);
        return testing_http::Response{body.is_array() ? 200 : 400, "ok"};
    });
    TempFolder folder;
    // Written before Initialize, as if left by an earlier run. The first line is an event; the
    // glued line, the control bytes and the line with text after its object are not. The length of
    // 35 keeps the two zero bytes in the string, which would otherwise end after the closing
    // brace.
    testing::WriteText(folder / engine::AnalyticsUploader::QUEUE_FILE,
                       "{\"kind\":\"design\",\"fields\":{}}\n"
                       "{\"kind\":\"des{\"kind\":\"ad\",\"fields\":{}}\n"
                       "\x01\x02 not an event\n" +
                           std::string("{\"kind\":\"ad\"}\0\0 the rest of a line\n", 35));
    LogCapture log;
    engine::World world;
    AnalyticsClient analytics;
    analytics.SetEndpoint(server.Url("/events"), "key");
    analytics.Initialize(folder.path());
    analytics.StartUploads(world, 0.05);
    StepUntil(
        world, [&] { return analytics.uploader()->queued() == 0; }, 20000);
    EXPECT_EQ(analytics.uploader()->queued(), 0u);
    // A single request shows that the bad lines were taken out before the first post, not after a
    // refusal.
    ASSERT_EQ(server.requests().size(), 1u);
    const json batch = json::parse(server.requests().back().body);
    // The good line from the old queue comes first and this run's session start follows, so order
    // is kept across runs.
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[0]["kind"], "design");
    EXPECT_EQ(batch[1]["kind"], "session_start");
    EXPECT_EQ(log.Count("Analytics: dropped 3 lines of"), 1) << log.All();
}

TEST(AnalyticsClientTest, AnUnwritableFolderIsAnErrorAndEventsAreDropped) {
    TempFolder folder;
    testing::WriteText(folder / "taken", "a file where the folder should be");
    LogCapture log;
    AnalyticsClient analytics;
    // The path names an existing file, so no event file can be opened beneath it. Adding an event
    // afterwards must simply return.
    EXPECT_FALSE(analytics.Initialize(folder / "taken"));
    analytics.AddDesignEvent("UI:Opened:Map");
    EXPECT_TRUE(log.Has("Analytics: cannot open")) << log.All();
}

TEST(RemoteConfigTest, KeepsStringValuesAndNamesTheOthers) {
    LogCapture log;
    engine::RemoteConfig remote;
    int updates = 0;
    remote.updated.Add(&updates, [&] { ++updates; });
    // Valid JSON that is not an object is refused as a whole: the configuration stays unready and,
    // as the count of 1 below shows, the update event is not raised.
    remote.Deliver("[1, 2]", "remote.json");
    EXPECT_FALSE(remote.isReady());
    EXPECT_TRUE(log.Has("Remote configuration remote.json: not a JSON object of strings"));
    // One bad value does not spoil the delivery: InterState is kept, while Level is named in the
    // log and then treated as absent, so that its lookup gives the caller's default.
    remote.Deliver(R"({"InterState": "0", "Level": 3})", "remote.json");
    EXPECT_TRUE(remote.isReady());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(remote.GetValueAsString("InterState", "1"), "0");
    EXPECT_EQ(remote.GetValueAsString("Level", "none"), "none");
    EXPECT_EQ(remote.GetValueAsString("Missing", "dflt"), "dflt");
    EXPECT_TRUE(log.Has("Remote configuration remote.json: \"Level\" is not a string"));
    // The content is rebuilt from the values that were kept, so Level is missing from it.
    EXPECT_EQ(remote.ContentAsString(), R"({"InterState":"0"})");
}

TEST(RemoteConfigTest, LogsAddressesWithoutTheirQueryOrCredentials) {
    // Both the part before the @ and everything from the question mark on can carry secrets, so
    // they are cut; a plain file path passes unchanged.
    EXPECT_EQ(engine::SourceForLog("https://user:pw@cfg.example/r.json?token=abc"),
              "https://cfg.example/r.json");
    EXPECT_EQ(engine::SourceForLog("/data/remote.json"), "/data/remote.json");
}

TEST(RemoteConfigTest, ArrivesFromAFileOnlyAfterItsDelay) {
    TempFolder folder;
    testing::WriteText(folder / "remote.json", R"({"CrossPromo": "1"})");
    engine::World world;
    engine::RemoteConfig remote;
    remote.Start(world, (folder / "remote.json").string(), 1.0);
    // The two checks bracket the 1 s delay: not ready at the first frame at or after 0.9 s, ready
    // at the first at or after 1.05 s. Frames must stay shorter than 0.1 s, or the first check
    // would land past the delay.
    StepUntil(
        world, [&] { return engine::Time::unscaledTime() >= 0.9; }, 600);
    EXPECT_FALSE(remote.isReady());
    StepUntil(
        world, [&] { return engine::Time::unscaledTime() >= 1.05; }, 600);
    EXPECT_TRUE(remote.isReady());
    EXPECT_EQ(remote.GetValueAsString("CrossPromo", "0"), "1");
}

TEST(RemoteConfigTest, ArrivesFromALocalServerAndAFailureKeepsItUnready) {
    testing_http::LocalHttpServer server([](const testing_http::Request& r) {
        if (r.path == "/remote.json") {
            return testing_http::Response{200, R"({"NetState": "0"})", "application/json"};
        }
        return testing_http::Response{500, "down"};
    });
    LogCapture log;
    engine::World world;
    engine::RemoteConfig served;
    engine::RemoteConfig broken;
    engine::RemoteConfig missing;
    served.Start(world, server.Url("/remote.json"), 0);
    broken.Start(world, server.Url("/down"), 0);
    missing.Start(world, "/nonexistent/remote.json", 0);
    // Waits for the two failures as well as the good answer; otherwise the unready checks could
    // pass merely because nothing had arrived yet.
    StepUntil(
        world, [&] { return served.isReady() && log.errors.size() >= 2; }, 20000);
    EXPECT_EQ(served.GetValueAsString("NetState", "1"), "0");
    EXPECT_FALSE(broken.isReady());
    EXPECT_FALSE(missing.isReady());
    EXPECT_TRUE(log.Has("/down: HTTP 500")) << log.All();
    EXPECT_TRUE(log.Has("/nonexistent/remote.json: the file cannot be opened")) << log.All();
}

// Settings as Settings::Reset leaves them, with a few current values changed first so that
// "keeps the current value" can be told from "takes the default".
void PrepareSettings() {
    Settings::Reset();
    Settings::IdfaPopState = '2'; // chars: GCC 12 misjudges the copy of a one-letter literal
    Settings::ABTestInters = '1';
    Settings::ConfigIntersState = false;
    Settings::ConfigNetState = true;
    Settings::ConAppVer = "1.0";
    Settings::CrossPromoIsActive = true;
}

// Absent values fall into two groups. IdfaPopState, ABTestInters and the inters and net states
// keep what PrepareSettings gave them, while ConAppVer goes from 1.0 to 9999 and
// CrossPromoIsActive from true to false.
TEST(RemoteConfigHandlerTest, AbsentValuesKeepTheSettingsOrTakeTheirDefaults) {
    PrepareSettings();
    LogCapture log;
    engine::RemoteConfig remote;
    remote.Deliver("{}", "test");
    ApplyRemoteConfigs(remote);
    EXPECT_EQ(Settings::IdfaPopState, "2");
    EXPECT_EQ(Settings::ABTestIdfa, "-1");
    EXPECT_FALSE(Settings::ConfigIntersState);
    EXPECT_EQ(Settings::ABTestInters, "1");
    EXPECT_TRUE(Settings::ConfigNetState);
    EXPECT_EQ(Settings::ABTestNet, "-1");
    EXPECT_EQ(Settings::ConAppVer, "9999");
    EXPECT_FALSE(Settings::CrossPromoIsActive);
    // The complete log is compared, order included, so a line added to or moved within the handler
    // has to be changed here too.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Remote configs initialized : {}", "IdfaPopState : 2",
                                        "ConAppVer : 9999", "CrossPromoIsActive : False",
                                        "ABTestIdfa : -1", "ABTestInters : 1", "ABTestNet : -1",
                                        "Version: " + engine::Application::version()}));
    Settings::Reset();
}

TEST(RemoteConfigHandlerTest, RemoteValuesReplaceTheSettings) {
    struct Case {
        const char* json;
        bool inters;
        bool net;
        bool crossPromo;
    } cases[] = {
        {R"({"InterState":"1","NetState":"0","CrossPromo":"1"})", true, false, true},
        {R"({"InterState":"0","NetState":"1","CrossPromo":"0"})", false, true, false},
        {R"({"InterState":"yes","NetState":"true","CrossPromo":"True"})", false, false, false},
    };
    // A switch is on for "1" alone. In the third case the net state goes from true to false, so an
    // unknown text counts as off and not as absent, which would have kept true.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Prepared anew each time, so that no case inherits the values of the one before.
        PrepareSettings();
        engine::RemoteConfig remote;
        remote.Deliver(c.json, "test");
        ApplyRemoteConfigs(remote);
        EXPECT_EQ(Settings::ConfigIntersState, c.inters);
        EXPECT_EQ(Settings::ConfigNetState, c.net);
        EXPECT_EQ(Settings::CrossPromoIsActive, c.crossPromo);
    }
    PrepareSettings();
    engine::RemoteConfig remote;
    // These settings are texts and are copied as they arrive, unlike the switches above.
    remote.Deliver(R"({"IdfaPopState":"5","ABTestIdfa":"0","ABTestInters":"0","ABTestNet":"1",
                       "ConAppVer":"2.3"})",
                   "test");
    ApplyRemoteConfigs(remote);
    EXPECT_EQ(Settings::IdfaPopState, "5");
    EXPECT_EQ(Settings::ABTestIdfa, "0");
    EXPECT_EQ(Settings::ABTestInters, "0");
    EXPECT_EQ(Settings::ABTestNet, "1");
    EXPECT_EQ(Settings::ConAppVer, "2.3");
    Settings::Reset();
}

// The start-up waits at most 5 s of game time; values that come later are still applied.
TEST(AnalyticsStartupTest, WaitsForRemoteValuesAtMostFiveSecondsAndAppliesLateOnes) {
    // With a delay of 0.5 s the values end the wait, by 0.6 s. With 8 s the wait gives up at 5 s;
    // the extra 0.1 s in each bound leaves room for whole frames.
    struct Case {
        double delay;
        double endsBy; // game seconds by which the wait has ended
        bool readyInTime;
    } cases[] = {{0.5, 0.6, true}, {8.0, 5.1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        TempFolder folder;
        testing::WriteText(folder / "remote.json", R"({"ConAppVer": "3.1"})");
        Settings::Reset();
        LogCapture log;
        engine::World world;
        AnalyticsClient analytics;
        bool ended = false;
        double endedAt = 0;
        // The captures live in the lambda object, not in the coroutine, so the lambda needs a name
        // that outlives the routine. Called on a temporary, the routine would use dangling
        // references once resumed.
        auto wait = [&]() -> engine::Routine {
            co_await AnalyticsStartup::Run(analytics, world, folder.path(),
                                           (folder / "remote.json").string(), c.delay);
            ended = true;
            endedAt = engine::Time::time();
        };
        world.scheduler().Start(nullptr, wait());
        StepUntil(
            world, [&] { return ended; }, 2000);
        ASSERT_TRUE(ended);
        EXPECT_LE(endedAt, c.endsBy);
        EXPECT_TRUE(
            log.Has(std::string("Remote configs ready: ") + (c.readyInTime ? "True" : "False")))
            << log.All();
        // In the late case 1.0 is what Settings::Reset left. The handler has not run at all by
        // then, since applying an empty configuration would have set 9999.
        EXPECT_EQ(Settings::ConAppVer, c.readyInTime ? "3.1" : "1.0");
        // Returns at once in the first case; in the second it steps on until the values arrive at
        // 8 s, after the start-up has ended.
        StepUntil(
            world, [&] { return analytics.IsRemoteConfigsReady(); }, 2000);
        EXPECT_EQ(Settings::ConAppVer, "3.1");
        // Holds for both cases: values are applied a single time, whether they came during the
        // wait or after it.
        EXPECT_EQ(log.Count("Remote configs initialized : "), 1);
        EXPECT_TRUE(analytics.adImpressionRecording());
        EXPECT_EQ(analytics.build(), engine::Application::version());
    }
    Settings::Reset();
}

// The run's start-up takes the remote configuration as the command line gave it: a file's content
// read at start (the file may be gone since) arrives after --remote-config-delay, not at once.
TEST(AnalyticsStartupTest, TheCommandLinesRemoteConfigurationArrivesAfterItsDelay) {
    TempFolder folder;
    engine::Application::SetPersistentDataPath(folder.path());
    LaunchOptions options;
    // No such file is ever written, so the value can come from nowhere but the content held in the
    // options.
    options.remoteConfig = (folder / "gone.json").string();
    options.remoteConfigContent = R"({"ConAppVer": "4.2"})";
    options.remoteConfigDelay = 1.0;
    LaunchOptions::Publish(options);
    Settings::Reset();
    engine::World world;
    AnalyticsClient analytics;
    // This form of Run is given no folder, source or delay, so the data path and the launch
    // options must be in place before it starts.
    world.scheduler().Start(nullptr, AnalyticsStartup::Run(analytics, world));
    // Checks on both sides of the 1 s delay; content that is already in memory must still not
    // arrive early.
    StepUntil(
        world, [&] { return engine::Time::unscaledTime() >= 0.95; }, 600);
    EXPECT_FALSE(analytics.IsRemoteConfigsReady());
    StepUntil(
        world, [&] { return engine::Time::unscaledTime() >= 1.05; }, 600);
    EXPECT_TRUE(analytics.IsRemoteConfigsReady());
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("ConAppVer", ""), "4.2");
    EXPECT_EQ(Settings::ConAppVer, "4.2");
    LaunchOptions::Publish({});
    engine::Application::SetPersistentDataPath({});
    Settings::Reset();
}

TEST(AttributionClientTest, KeysAreCheckedAndNeverShown) {
    const std::string key = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    TempFolder folder;
    LogCapture log;
    // Instances are static and outlive a test, so they are cleared before and after to keep the
    // counts below exact.
    engine::AttributionClient::ResetInstances();
    engine::AttributionClient::SetRecordFolder(folder.path());
    // A valid key has 32 characters, upper-case letters and digits. The bad ones are empty,
    // lower-case, one short at 31, one long at 33, and of the right length but ending in a dash.
    for (const std::string& bad : {std::string(""), std::string("abcdefghijklmnopqrstuvwxyz012345"),
                                   key.substr(1), key + "6", key.substr(0, 31) + "-"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(engine::AttributionClient::GetInstance(bad), nullptr);
        if (!bad.empty()) {
            EXPECT_FALSE(log.Has(bad)) << log.All();
        }
    }
    // One error for each of the five bad keys.
    EXPECT_EQ(log.errors.size(), 5u);

    engine::AttributionClient* client = engine::AttributionClient::GetInstance(key);
    ASSERT_NE(client, nullptr);
    // Instances are kept per key: the same key gives the same client, and a key differing in its
    // first letter gives another.
    EXPECT_EQ(engine::AttributionClient::GetInstance(key), client);
    EXPECT_NE(engine::AttributionClient::GetInstance("ZBCDEFGHIJKLMNOPQRSTUVWXYZ012345"), client);
    client->Connect();
    client->Connect(); // a resume connects again
    client->TrackCustomEvent("level_finished", {{"count", "5"}});
    EXPECT_EQ(client->connectCount(), 2);
    EXPECT_EQ(client->eventCount(), 1);

    const std::string record = testing::ReadText(folder / engine::AttributionClient::FILE_NAME);
    EXPECT_EQ(record.find(key), std::string::npos);
    const auto lines = ReadJsonLines(folder / engine::AttributionClient::FILE_NAME);
    // Both connects are recorded, not just the first, and the custom event makes the third line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "connect");
    // The event's parameters stand beside its name in the same object, not in a nested one.
    EXPECT_EQ(lines[2]["fields"], (json{{"event", "level_finished"}, {"count", "5"}}));
    EXPECT_FALSE(log.Has(key));
    engine::AttributionClient::SetRecordFolder({});
    engine::AttributionClient::ResetInstances();
}

TEST(ServiceSettingsTest, ReadsTheFileAndLetsTheEnvironmentOverride) {
    TempFolder folder;
    LogCapture log;
    ::unsetenv(ServiceSettings::ATTRIBUTION_KEY_ENV);
    ::unsetenv(ServiceSettings::SOCIAL_APP_ID_ENV);
    // With neither a file nor a variable the key is simply empty, which callers have to expect.
    EXPECT_TRUE(ServiceSettings::Load(folder.path()).AttributionKey.empty());

    testing::WriteText(folder / ServiceSettings::FILE_NAME,
                       R"({"AttributionKey": "FILEKEY0000000000000000000000000", "SocialAppId": 7,
                           "AnalyticsEndpoint": "https://events.invalid/v1",
                           "AnalyticsKey": "ANALYTICSKEY"})");
    ServiceSettings fromFile = ServiceSettings::Load(folder.path());
    EXPECT_EQ(fromFile.AttributionKey, "FILEKEY0000000000000000000000000");
    // A value of the wrong type is skipped and named in the log, while the other settings of the
    // same file still load.
    EXPECT_TRUE(fromFile.SocialAppId.empty());
    EXPECT_EQ(fromFile.AnalyticsEndpoint, "https://events.invalid/v1");
    EXPECT_EQ(fromFile.AnalyticsKey, "ANALYTICSKEY");
    EXPECT_TRUE(log.Has("services.json: \"SocialAppId\" is not a string")) << log.All();

    ::setenv(ServiceSettings::ATTRIBUTION_KEY_ENV, "ENVKEY00000000000000000000000000", 1);
    // The file still holds its own key, so this shows that the variable wins over it.
    EXPECT_EQ(ServiceSettings::Load(folder.path()).AttributionKey,
              "ENVKEY00000000000000000000000000");
    ::unsetenv(ServiceSettings::ATTRIBUTION_KEY_ENV);

    // The text breaks off inside the value. The variable has been unset again, so nothing can fill
    // in for the unreadable file.
    testing::WriteText(folder / ServiceSettings::FILE_NAME, "{\"AttributionKey\": \"SECRETKEY");
    EXPECT_TRUE(ServiceSettings::Load(folder.path()).AttributionKey.empty());
    EXPECT_TRUE(log.Has("services.json: not a JSON object of settings"));
    // A parse error from the JSON library quotes the text it last read, so logging that message as
    // it is would reveal part of a key.
    EXPECT_FALSE(log.Has("FILEKEY") || log.Has("ENVKEY") || log.Has("SECRETKEY") ||
                 log.Has("ANALYTICSKEY"));
}

} // namespace
} // namespace game
