#include "game/flow/G.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/catalogue/LevelSettings.h"
#include "game/catalogue/LocationsSet.h"
#include "game/config/bundle/Configs.h"
#include "game/persistence/DailyReward.h"
#include "game/persistence/OfflineEarning.h"
#include "game/services/ADsManager.h"
#include "game/services/AttributionStatistics.h"
#include "game/services/ServiceSettings.h"
#include "game/ui/screens/LoadWindow.h"
#include "tests/game/flow/FlowWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace game {
namespace {

namespace fs = std::filesystem;
using testing::FlowWorld;

using RootObjectTest = FlowWorld;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountIn(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(RootObjectTest, FirstRunCreatesTheSaveAndTheNextLoadsIt) {
    Start();
    ASSERT_NE(root(), nullptr);
    EXPECT_NE(root()->save(), nullptr);
    EXPECT_NE(root()->Windows(), nullptr);
    EXPECT_NE(root()->Game(), nullptr);
    EXPECT_TRUE(Settings::Levels && Settings::Buffs && Settings::opponents);
    EXPECT_EQ(root()->Locations().LocationCount(), 4);
    EXPECT_EQ(Configs::Game(), &root()->configs()); // what gameplay below G reads
    EXPECT_EQ(root()->dailyReward(), nullptr) << "the loading routine makes the rewards";
    Steps(1);
    EXPECT_NE(root()->dailyReward(), nullptr);
    EXPECT_NE(root()->offlineReward(), nullptr);
    EXPECT_TRUE(Logged("New save created: level sequence 1.2.3.101.102.103.104.151.")) << Log();
    EXPECT_FALSE(Logged("Save loaded"));
    Stop();
    EXPECT_EQ(G::Instance(), nullptr);
    EXPECT_EQ(Configs::Game(), nullptr);

    lines.clear();
    Start();
    EXPECT_TRUE(Logged("Save loaded: level 1 by id 1, coins 0, keys 0, version 0.22")) << Log();
    Stop();

    engine::PlayerPrefs::Open(data);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("next_daily"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sound", -1), 1);
    engine::PlayerPrefs::Close();
}

TEST_F(RootObjectTest, ASecondRootIsRemovedAndAnEmptyTemplateFieldIsNamed) {
    Start();
    G* first = root();
    engine::Assets::Instantiate("Scenes/Main");
    Steps(1);
    EXPECT_EQ(G::Instance(), first);
    EXPECT_EQ(world->FindObjectsOfType<G>().size(), 1u);
    EXPECT_TRUE(Logged("A second root object G was created")) << Log();

    try {
        G::CreateGameComponent<G>(nullptr, "windowsTemplate");
        FAIL() << "built from an empty template";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("windowsTemplate"), std::string::npos) << e.what();
    }
}

TEST_F(RootObjectTest, LevelTemplatesAreFoundById) {
    const fs::path root = data / "assets";
    fs::create_directories(root / "Levels");
    std::ofstream(root / "Levels/Level12.json") << R"({"name": "Level12"})";
    std::ofstream(root / "Levels/Level13.json") << R"({"name": 5})";
    engine::Assets::SetRoot(root);
    EXPECT_NE(LevelSettings::GetLevelTemplate(12), nullptr);
    EXPECT_EQ(LevelSettings::GetLevelTemplate(14), nullptr);
    EXPECT_EQ(LevelSettings::GetLevelTemplate(13), nullptr);
    EXPECT_TRUE(Logged("Levels/Level13.json")) << Log();
}

// The loading routine's steps in their order, the bar's value at each, and what each step
// brings up; then the first level is built and the menu is up.
TEST_F(RootObjectTest, LoadingRunsItsStepsInOrderWithTheBarAtEach) {
    std::vector<std::pair<std::string, float>> bar; // the log line, the bar's fill then
    Start();
    engine::Log::SetListener([this, &bar](engine::LogLevel, const std::string& line) {
        lines.push_back({world->timeState().time, line});
        LoadWindow* load = windows() ? windows()->GetWindow<LoadWindow>() : nullptr;
        if (line.find("Loading: ") != std::string::npos) {
            bar.emplace_back(line.substr(line.find("Loading: ")), load ? load->progress() : -1.0f);
        }
    });
    ASSERT_TRUE(RunUntil([this] { return root()->isLoaded(); }, 8.0)) << Log();

    const std::vector<std::pair<std::string, float>> expected = {{"Loading: 10 %\n", 0.1f},
                                                                 {"Loading: 30 %\n", 0.3f},
                                                                 {"Loading: 60 %\n", 0.6f},
                                                                 {"Loading: 100 %\n", 1.0f}};
    ASSERT_EQ(bar.size(), expected.size()) << Log();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bar[i].first, expected[i].first);
        EXPECT_NEAR(bar[i].second, expected[i].second, 1e-4) << expected[i].first;
    }
    // Each piece comes up in its step: the analytics wait between 10 and 30 %, attribution and
    // the session counter between 60 and 100 %, the level after.
    const std::vector<std::string> order = {"window show ID=LoadWindow",
                                            "Loading: 10 %",
                                            "Remote configs ready: False",
                                            "Loading: 30 %",
                                            "Loading: 60 %",
                                            "AttributionStatistics:session_start - 1",
                                            "Loading: 100 %",
                                            "window hide ID=LoadWindow",
                                            "window show ID=WaitingWindow",
                                            "Level 1 (id 1) is built",
                                            "window show ID=MainWindow"};
    double previous = -1.0;
    std::size_t previousIndex = 0;
    for (const std::string& step : order) {
        std::size_t index = 0;
        while (index < lines.size() && lines[index].text.find(step) == std::string::npos) {
            ++index;
        }
        ASSERT_LT(index, lines.size()) << step << " missing in\n" << Log();
        EXPECT_GE(index, previousIndex) << step << " comes too early";
        EXPECT_GE(lines[index].time, previous);
        previous = lines[index].time;
        previousIndex = index;
    }
    EXPECT_NE(root()->statistics(), nullptr);
    EXPECT_NE(root()->conversions(), nullptr);
    EXPECT_EQ(windows()->GetWindow<LoadWindow>()->IsVisible(), false);
}

// The analytics wait holds the bar for at most five seconds of game time: remote values that
// arrive early end it early, late ones and none at five seconds; the bar's four steps add 0.4 s.
TEST_F(RootObjectTest, RemoteConfigurationIsAwaitedAtMostFiveSeconds) {
    std::ofstream(data / "remote.json") << R"({"ConAppVer": "7.7"})";
    struct Case {
        const char* name;
        std::string source;
        double delay;
        double fullAt; // game seconds at which the bar reaches 100 %, within a few frames
        bool ready;
    };
    // The run's shared analytics client keeps the values once they came, as a run does, so the
    // case in which they come in time is the last.
    const Case cases[] = {
        {"never", "", 0.0, 5.45, false},
        {"late", (data / "remote.json").string(), 8.0, 5.45, false},
        {"early", (data / "remote.json").string(), 0.5, 0.95, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchOptions options;
        options.headless = true;
        options.remoteConfig = c.source;
        options.remoteConfigDelay = c.delay;
        LaunchOptions::Publish(options);
        lines.clear();
        Start();
        ASSERT_TRUE(RunUntil([this] { return root()->isLoaded(); }, 8.0)) << Log();
        EXPECT_NEAR(TimeOf("Loading: 100 %"), c.fullAt, 0.1) << Log();
        EXPECT_TRUE(Logged(std::string("Remote configs ready: ") + (c.ready ? "True" : "False")));
        EXPECT_EQ(Settings::ConAppVer, c.ready ? "7.7" : "1.0");
        Stop();
    }
}

TEST(CombineLocationName, WorldInTwoDigitsAndTheLevelInThreeAtLeast) {
    const std::pair<int, const char*> cases[] = {{7, "world_01 - location_007"},
                                                 {123, "world_01 - location_123"},
                                                 {1234, "world_01 - location_1234"}};
    for (const auto& [level, name] : cases) {
        EXPECT_EQ(G::CombineLocationName(level, 1), name);
    }
}

// The review is asked for when the first level is won or skipped, and only then; interstitials
// stay held back until a level from the second on starts. The events are the game cycle's, as
// the level and the lose window raise them.
TEST_F(RootObjectTest, ReviewAndInterstitialRulesFollowTheLevelNumber) {
    struct Case {
        const char* name;
        int advance; // levels the save moves on first
        void (*raise)(GameCycle&);
        int reviews;
        bool interDisabled;
    };
    const Case cases[] = {
        {"start level 1", 0, [](GameCycle& c) { c.OnStart.Invoke(); }, 0, true},
        {"start level 2", 1, [](GameCycle& c) { c.OnStart.Invoke(); }, 0, false},
        {"win level 1", 0, [](GameCycle& c) { c.OnVictory.Invoke(); }, 1, true},
        {"win level 2", 1, [](GameCycle& c) { c.OnVictory.Invoke(); }, 0, true},
        {"skip level 1", 0, [](GameCycle& c) { c.OnSkip.Invoke(); }, 1, true},
        {"lose level 1", 0, [](GameCycle& c) { c.OnLose.Invoke(); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        StartToMenu();
        for (int i = 0; i < c.advance; ++i) {
            root()->save()->IncLevel();
        }
        c.raise(*cycle());
        Steps(3);
        EXPECT_EQ(CountLogged("AskReview requested"), c.reviews);
        ASSERT_NE(ADsManager::Instance(), nullptr);
        EXPECT_EQ(ADsManager::Instance()->InterIsDisabled, c.interDisabled);
        Stop();
    }
    const std::string analytics = ReadFile(data / "analytics.jsonl");
    EXPECT_EQ(CountIn(analytics, R"("progression":"world_01 - location_001")"), 3) << analytics;
    EXPECT_EQ(CountIn(analytics, R"("progression":"world_01 - location_002")"), 2) << analytics;
    EXPECT_EQ(CountIn(analytics, R"("status":"fail")"), 1) << analytics;
}

// Back from the background the attribution service is connected again, each time; the sky
// turns with game time and is set back when the game quits.
TEST_F(RootObjectTest, ResumeReconnectsAttributionAndTheSkyTurns) {
    const std::string key = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    std::ofstream(data / ServiceSettings::FILE_NAME) << R"({"AttributionKey": ")" + key + R"("})";
    StartToMenu();
    const auto connects = [this] {
        return CountIn(ReadFile(data / engine::AttributionClient::FILE_NAME), "connect");
    };
    const int atStart = connects();
    EXPECT_EQ(atStart, 1);
    for (int i = 1; i <= 2; ++i) {
        world->SendApplicationPause(true);
        world->SendApplicationPause(false);
        EXPECT_EQ(connects(), atStart + i);
    }
    EXPECT_EQ(ReadFile(data / engine::AttributionClient::FILE_NAME).find(key), std::string::npos);

    auto* settings = engine::RenderSettings::Of(*world);
    ASSERT_NE(settings, nullptr);
    Steps(1);
    const std::shared_ptr<engine::Material> sky = settings->skybox();
    EXPECT_NEAR(sky->GetFloat("_Rotation"), 5.0 * world->timeState().time, 0.1);
    world->Shutdown();
    EXPECT_EQ(sky->GetFloat("_Rotation"), 0.0f);
}

} // namespace
} // namespace game
