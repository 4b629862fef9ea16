// The game run as a player starts it, headless for ten seconds of game time on the build's
// assets and a fresh data folder: it comes up to the menu of the first level, and a second
// run loads what the first one stored.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelLoopRun : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("rushline-loop-e2e-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    // Ten headless seconds; gives the exit code, keeps the standard output and the dump.
    int RunTenSeconds(const std::string& more = "") {
        const std::string command =
            std::string(RUSHLINE_BIN_DIR) + "/rushline --headless --seconds 10 --log-stdout " +
            more + " --data-dir " + data().string() + " --dump-scene " +
            (_folder / "dump.json").string() + " > " + (_folder / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        _out = ReadFile(_folder / "out.txt");
        std::ifstream in(_folder / "dump.json");
        _dump = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json::array();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const nlohmann::json* Object(const std::string& path) const {
        for (const nlohmann::json& entry : _dump) {
            if (entry.value("path", "") == path) {
                return &entry;
            }
        }
        return nullptr;
    }
    // The fields of one component of the object at path, or null.
    nlohmann::json Fields(const std::string& path, const std::string& component) const {
        if (const nlohmann::json* entry = Object(path)) {
            const nlohmann::json& names = (*entry)["components"];
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == component) {
                    return (*entry)["fields"][i];
                }
            }
        }
        return nullptr;
    }
    fs::path data() const { return _folder / "data"; }
    // The stored text of a key, "" when missing.
    std::string Stored(const std::string& key) const {
        sqlite3* db = nullptr;
        std::string value;
        if (sqlite3_open((data() / "prefs.db").string().c_str(), &db) == SQLITE_OK) {
            const std::string query = "SELECT value FROM prefs WHERE key = '" + key + "'";
            sqlite3_exec(
                db, query.c_str(),
                [](void* out, int, char** values, char**) {
                    *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                    return 0;
                },
                &value, nullptr);
        }
        sqlite3_close(db);
        return value;
    }
    // Runs one statement on the store the runs share.
    void Store(const std::string& statement) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data() / "prefs.db").string().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    fs::path _folder;
    std::string _out;
    nlohmann::json _dump;
};

TEST_F(LevelLoopRun, AFreshStartReachesTheMenuOfTheFirstLevel) {
    ASSERT_EQ(RunTenSeconds(), 0) << _out;

    // The loading bar's steps, in their order.
    std::size_t at = 0;
    for (const char* step : {"Loading: 10 %", "Loading: 30 %", "Loading: 60 %", "Loading: 100 %",
                             "Level 1 (id 1) is built", "window show ID=MainWindow"}) {
        const std::size_t found = _out.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order in\n" << _out;
        at = found;
    }

    // The game cycle and its session, waiting in the menu.
    EXPECT_TRUE(Fields("GameCycle", "GameCycle").is_object());
    const nlohmann::json session = Fields("GameCycle/Session", "Session");
    ASSERT_TRUE(session.is_object()) << "no session in the dump";
    EXPECT_EQ(session["levelIsReady"], true);
    EXPECT_EQ(session["gameIsOn"], false);
    EXPECT_EQ(session["controlType"], "Buttons");
    EXPECT_EQ(Fields("G", "G")["loaded"], true);
    EXPECT_EQ(Fields("WindowsController", "WindowsController")["visibleWindows"],
              nlohmann::json::array({"MainWindow", "CoinsCounterWindow"}));

    // The level holder with its level, coins and the agent standing at the level's start.
    const nlohmann::json level = Fields("Level Holder/Level", "Level");
    ASSERT_TRUE(level.is_object()) << "no level in the holder";
    EXPECT_EQ(level["inGame"], false);
    ASSERT_NE(Object("Level Holder/Coins"), nullptr);
    const nlohmann::json* spawn = Object("Level Holder/Level/Spawn");
    const nlohmann::json* agent = Object("Level Holder/Player");
    ASSERT_TRUE(spawn && agent);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR((*agent)["position"][axis].get<double>(),
                    (*spawn)["position"][axis].get<double>(), 0.05)
            << axis;
    }
    EXPECT_EQ(Fields("Level Holder/Player", "Unit")["alive"], true);

    // The main virtual camera is live and the rendering camera follows it.
    EXPECT_EQ(Fields("G/Camera Rig", "CameraManager")["activeCamera"], "Follow Camera");
    EXPECT_EQ(Fields("G/Camera Rig/Main Cameras/Follow Camera", "VirtualCamera")["live"], true);

    // The analytics session started.
    const std::string analytics = ReadFile(data() / "analytics.jsonl");
    EXPECT_NE(analytics.find(R"("kind":"session_start")"), std::string::npos) << analytics;

    // A second run loads the save the first one made.
    ASSERT_EQ(RunTenSeconds(), 0) << _out;
    EXPECT_NE(_out.find("Save loaded: level 1 by id 1"), std::string::npos) << _out;
    const std::string both = ReadFile(data() / "analytics.jsonl");
    EXPECT_NE(both.find(R"("kind":"session_start")", both.find(R"("kind":"session_start")") + 1),
              std::string::npos)
        << "one session a run";
}

// A designer's run: --level builds the level asked for, a defeat or the end of the run leaves the
// save as it was, and an id the catalogue does not know is a failed start naming it.
TEST_F(LevelLoopRun, TheLevelOptionBuildsThatLevelAndLeavesTheSave) {
    ASSERT_EQ(RunTenSeconds("--level 3"), 0) << _out;
    EXPECT_NE(_out.find("Level 1 (id 3) is built"), std::string::npos) << _out;

    ASSERT_EQ(RunTenSeconds(), 0) << _out;
    EXPECT_NE(_out.find("Level 1 (id 1) is built"), std::string::npos) << _out;

    EXPECT_EQ(RunTenSeconds("--level 99999"), 1) << _out;
    EXPECT_NE(_out.find("--level 99999: no level with this id in the level catalogue"),
              std::string::npos)
        << _out;
}

TEST_F(LevelLoopRun, ThreeKeysShowTheChestsBeforeTheMenuAndBoughtVehiclesStay) {
    ASSERT_EQ(RunTenSeconds(), 0) << _out;
    EXPECT_EQ(Stored("items"), "201") << "a first run owns the default car";
    EXPECT_EQ(Stored("used_items"), "201");
    // A vehicle bought since is in the store.
    Store("UPDATE prefs SET value = 3 WHERE key = 'keys'; "
          "UPDATE prefs SET value = '201.202' WHERE key = 'items'; "
          "UPDATE prefs SET value = '202' WHERE key = 'used_items'");
    ASSERT_EQ(RunTenSeconds(), 0) << _out;
    EXPECT_EQ(Fields("WindowsController", "WindowsController")["visibleWindows"],
              nlohmann::json::array({"ChestsWindow"}))
        << "the chests come before the main window";
    EXPECT_EQ(_out.find("is not in the item catalogue"), std::string::npos) << _out;
    EXPECT_EQ(Stored("items"), "201.202") << "owned and active across runs";
    EXPECT_EQ(Stored("used_items"), "202");
}

} // namespace
