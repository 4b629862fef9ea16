#include "game/flow/LevelCheck.h"

#include "engine/assets/Assets.h"
#include "tests/game/flow/FlowWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;

// The level templates checked against a catalogue in a scratch asset root: an id without a
// template, a template without a level, a level without its start or its finish, a boss level
// without its boss are each one problem
// naming the file and the entry; an entry out of use and sound levels are none.
TEST(LevelCheckTest, NamesEveryLevelTheGameCouldNotBuildOrWin) {
    testing::RegisterFlowTestTypes();
    char pattern[] = "/tmp/rushline-levelcheck-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "Data");
    fs::create_directories(root / "Levels");
    std::ofstream(root / "Data/LevelSettings.json") << R"({"DefaultSequence": [101],
        "SetOfLevelPacks": [
          {"IsTutorial": true, "Levels": [{"ID": 1}]},
          {"Levels": [{"ID": 101}, {"ID": 102}, {"ID": 103}, {"ID": 104}, {"ID": 191, "IsBossLevel": true},
                      {"ID": 192, "IsBossLevel": true}, {"ID": 113, "ActivityFlag": "OFF"}]}]})";
    const std::string level = R"({"name": "Level",
        "components": [{"$type": "Level", "spawn": "Spawn", "finish": "Finish"}],
        "children": [{"name": "Spawn"}, {"name": "Finish", "components": [{"$type": "Finish"}]}]})";
    std::ofstream(root / "Levels/Level1.json") << level;
    std::ofstream(root / "Levels/Level102.json") << R"({"name": "Level"})";
    std::ofstream(root / "Levels/Level191.json") << level;
    std::ofstream(root / "Levels/Level192.json")
        << R"({"name": "Level", "components": [{"$type": "InfinityLevel", "spawn": "Spawn"}],
              "children": [{"name": "Spawn"},
                           {"name": "Boss", "tag": "Boss", "components": [{"$type": "Unit"}]}]})";
    // A level without its start, and one without its finish.
    std::ofstream(root / "Levels/Level103.json")
        << R"({"name": "Level", "components": [{"$type": "Level", "finish": "Finish"}],
              "children": [{"name": "Finish", "components": [{"$type": "Finish"}]}]})";
    std::ofstream(root / "Levels/Level104.json")
        << R"({"name": "Level", "components": [{"$type": "Level", "spawn": "Spawn"}],
              "children": [{"name": "Spawn"}]})";
    engine::Assets::SetRoot(root);

    const std::vector<std::string> problems = LevelCheck::Run();
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "Data/LevelSettings.json: SetOfLevelPacks: level 101 has no level template "
                  "Levels/Level101",
                  "Levels/Level102.json: Level: the level template has no Level component at its "
                  "root",
                  "Levels/Level103.json: Level: Level.spawn names no object, so the agent has no "
                  "start",
                  "Levels/Level104.json: Level: Level.finish names no object with a Finish, so "
                  "level 104 could never be won",
                  "Levels/Level191.json: Level: level 191 is a boss level without a unit tagged "
                  "\"Boss\", so it could never be won"}));
    engine::Assets::SetRoot(engine::Assets::DefaultRoot());
    fs::remove_all(root);
}

// The game's own content passes: every level of the catalogue has its template.
TEST(LevelCheckTest, TheGamesLevelsPass) {
    testing::RegisterFlowTestTypes();
    engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
    EXPECT_EQ(LevelCheck::Run(), std::vector<std::string>{});
}

} // namespace
} // namespace game
