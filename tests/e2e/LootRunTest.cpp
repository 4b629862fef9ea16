#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fields of the first component named `component` on an object whose path ends in `name`.
nlohmann::json Fields(const nlohmann::json& dump, const std::string& name,
                      const std::string& component) {
    for (const nlohmann::json& entry : dump) {
        const std::string path = entry.value("path", "");
        if (path.size() < name.size() ||
            path.compare(path.size() - name.size(), name.size(), name) != 0) {
            continue;
        }
        const nlohmann::json& names = entry["components"];
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == component) {
                return entry["fields"][i];
            }
        }
    }
    return nullptr;
}

// The loot showcase as the game runs it, headless: the agent rides through the coins and the
// key, smashes the crate and breaks the wall, and the session has earned every coin and the key.
TEST(LootRun, TheSessionEarnsEveryCoinAndTheKeyOnTheRoad) {
    const fs::path folder =
        fs::temp_directory_path() / ("rushline-loot-e2e-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string command = std::string(RUSHLINE_BIN_DIR) +
                                "/rushline --headless --scene Scenes/Loot --seconds 10 --seed 1 "
                                "--log-stdout --dump-scene " +
                                (folder / "dump.json").string() + " --data-dir " +
                                (folder / "data").string() + " > " + (folder / "out.txt").string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = Read(folder / "out.txt");
    const nlohmann::json dump = nlohmann::json::parse(Read(folder / "dump.json"), nullptr, false);
    fs::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_EQ(out.find("Loot of"), std::string::npos) << out;     // no loot went astray
    EXPECT_EQ(out.find("Coins along"), std::string::npos) << out; // every coin was laid
    ASSERT_TRUE(dump.is_array()) << out;

    const nlohmann::json session = Fields(dump, "/Session", "Session");
    ASSERT_TRUE(session.is_object()) << dump.dump().substr(0, 400);
    const nlohmann::json coins = Fields(dump, "Loot", "TrackCoins");
    ASSERT_TRUE(coins.is_object());
    EXPECT_EQ(coins["laid"], 25);
    // 15 in the line, 10 on the curve, 10 from the crate's chest, 5 from the wall.
    EXPECT_EQ(session["earnedCoins"], 40);
    EXPECT_EQ(session["earnedKeys"], 1);
    EXPECT_EQ(Fields(dump, "/LootChest", "LootChest")["opened"], true);
    EXPECT_EQ(Fields(dump, "/LootChest", "LootSpawner")["piecesThrown"], 10);
    EXPECT_EQ(Fields(dump, "/LootWall", "LootSpawner")["piecesThrown"], 6);
    const nlohmann::json agent = Fields(dump, "/Player", "Unit");
    ASSERT_TRUE(agent.is_object());
    EXPECT_EQ(agent["alive"], true);
}

} // namespace
