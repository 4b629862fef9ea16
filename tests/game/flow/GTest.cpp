#include "game/flow/G.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/config/bundle/Configs.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/LocationsSet.h"
#include "game/persistence/DailyReward.h"
#include "game/persistence/OfflineEarning.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;

// The root object started on the build's assets (the game's content and its packed bundle) and
// a store kept in a temporary folder across the runs of one test.
class RootObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/rushline-root-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _data = pattern;
        engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
        engine::Log::SetListener(
            [this](engine::LogLevel, const std::string& line) { _lines += line; });
    }
    void TearDown() override {
        engine::Log::SetListener({});
        engine::PlayerPrefs::Close();
        Settings::Reset();
        fs::remove_all(_data);
    }
    // One run of the game's start: a world with G, as the scene builds it.
    std::string Run() {
        _lines.clear();
        engine::PlayerPrefs::Open(_data);
        {
            engine::World world;
            engine::GameObject* root = world.CreateObject("G");
            G* g = root->AddComponent<G>();
            EXPECT_EQ(G::Instance(), g);
            EXPECT_NE(g->save(), nullptr);
            EXPECT_NE(g->dailyReward(), nullptr);
            EXPECT_NE(g->offlineReward(), nullptr);
            EXPECT_TRUE(Settings::Levels && Settings::Buffs && Settings::opponents);
            EXPECT_EQ(g->Locations().LocationCount(), 4);
            EXPECT_EQ(Configs::Game(), &g->configs()); // what gameplay below G reads
            world.Step();
        }
        EXPECT_EQ(G::Instance(), nullptr);
        EXPECT_EQ(Configs::Game(), nullptr);
        engine::PlayerPrefs::Close();
        Settings::Reset();
        return _lines;
    }

    fs::path _data;
    std::string _lines;
};

TEST_F(RootObjectTest, FirstRunCreatesTheSaveAndTheNextLoadsIt) {
    const std::string first = Run();
    EXPECT_NE(first.find("New save created: level sequence 1.2.3.101.102.103.104.151."),
              std::string::npos)
        << first;
    EXPECT_EQ(first.find("Save loaded"), std::string::npos);

    const std::string second = Run();
    EXPECT_NE(second.find("Save loaded: level 1 by id 1, coins 0, keys 0, version 0.22"),
              std::string::npos)
        << second;

    engine::PlayerPrefs::Open(_data);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("entry_time"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("next_daily"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sound", -1), 1);
}

} // namespace
} // namespace game

namespace game {
namespace {

TEST_F(RootObjectTest, ASecondRootIsRemovedAndAnEmptyTemplateFieldIsNamed) {
    engine::PlayerPrefs::Open(_data);
    engine::World world;
    G* first = world.CreateObject("G")->AddComponent<G>();
    engine::GameObject* second = world.CreateObject("G (copy)");
    second->AddComponent<G>();
    world.Step();
    EXPECT_EQ(G::Instance(), first);
    EXPECT_EQ(world.FindObjectOfType<G>(), first);
    EXPECT_NE(_lines.find("A second root object G was created"), std::string::npos) << _lines;

    try {
        G::CreateGameComponent<G>(nullptr, "_windowsTemplate");
        FAIL() << "built from an empty template";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("_windowsTemplate"), std::string::npos) << e.what();
    }
}

TEST_F(RootObjectTest, LevelTemplatesAreFoundById) {
    const fs::path root = _data / "assets";
    fs::create_directories(root / "Levels");
    std::ofstream(root / "Levels/Level12.json") << R"({"name": "Level12"})";
    std::ofstream(root / "Levels/Level13.json") << R"({"name": 5})";
    engine::Assets::SetRoot(root);
    EXPECT_NE(LevelSettings::GetLevelTemplate(12), nullptr);
    EXPECT_EQ(LevelSettings::GetLevelTemplate(14), nullptr);
    EXPECT_EQ(LevelSettings::GetLevelTemplate(13), nullptr);
    EXPECT_NE(_lines.find("Levels/Level13.json"), std::string::npos) << _lines;
}

} // namespace
} // namespace game
