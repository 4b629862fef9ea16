// The bot plays the game loop as a player's finger would, headless on the build's assets and a
// fresh data folder: it taps play on the menu, plays the first level through the behaviour
// buttons, taps collect on the win window and goes on to the next level's menu; a second run
// starts where the first one stored the game. (One rifleman on the first level costs the agent
// three of its five hit points, so the bot wins it; later levels it may lose and try again.)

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

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AutoplayLoopRun : public ::testing::Test {
protected:
    void SetUp() override {
        _folder =
            fs::temp_directory_path() / ("rushline-autoplay-e2e-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    // A headless run of the given game seconds; gives the exit code and keeps the output and
    // the root object's fields from the dump.
    int Run(const std::string& options) {
        const std::string command =
            std::string(RUSHLINE_BIN_DIR) + "/rushline --headless --log-stdout " + options +
            " --data-dir " + (_folder / "data").string() + " --dump-scene " +
            (_folder / "dump.json").string() + " > " + (_folder / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        _out = ReadFile(_folder / "out.txt");
        _root = nlohmann::json::object();
        std::ifstream in(_folder / "dump.json");
        const nlohmann::json dump = in ? nlohmann::json::parse(in, nullptr, false) : nullptr;
        if (dump.is_array()) {
            for (const nlohmann::json& entry : dump) {
                if (entry.value("path", "") == "G") {
                    const nlohmann::json& names = entry["components"];
                    for (std::size_t i = 0; i < names.size(); ++i) {
                        if (names[i] == "G") {
                            _root = entry["fields"][i];
                        }
                    }
                }
            }
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Logged(const std::string& text) const { return _out.find(text) != std::string::npos; }
    std::size_t At(const std::string& text) const { return _out.find(text); }

    fs::path _folder;
    std::string _out;
    nlohmann::json _root;
};

TEST_F(AutoplayLoopRun, TheBotWinsTheFirstLevelThroughTheWindowsAndTheSaveMovesOn) {
    ASSERT_EQ(Run("--autoplay --seconds 120"), 0) << _out;
    // The taps come in a player's order: play, the behaviour, collect, then the next menu.
    const std::size_t play = At("Autoplay: tap Play on MainWindow");
    const std::size_t collect = At("Autoplay: tap Collect on WinWindow");
    const std::size_t next = At("Level 2 (id 2) is built");
    ASSERT_NE(play, std::string::npos) << _out;
    ASSERT_NE(collect, std::string::npos) << _out;
    ASSERT_NE(next, std::string::npos) << _out;
    EXPECT_LT(play, collect);
    EXPECT_LT(collect, next);
    EXPECT_NE(_out.find("Autoplay: tap Play on MainWindow", next), std::string::npos)
        << "the bot goes on to play the next level";

    // The bot goes on for the whole run; the next run starts at the level after the last won,
    // the second at least, as the save holds it.
    const std::size_t lastBuilt = _out.rfind(") is built");
    const std::size_t numberAt = _out.rfind("Level ", lastBuilt);
    ASSERT_NE(numberAt, std::string::npos);
    const int reached = std::atoi(_out.c_str() + numberAt + 6);
    EXPECT_GE(reached, 2);

    ASSERT_EQ(Run("--seconds 10"), 0) << _out;
    EXPECT_TRUE(Logged("Save loaded: level " + std::to_string(reached))) << _out;
    EXPECT_TRUE(Logged("Level " + std::to_string(reached) + " (id ")) << _out;
    EXPECT_FALSE(Logged("Level 1 (id 1) is built")) << _out;
    EXPECT_EQ(_root.value("level", 0), reached) << _root.dump();
}

} // namespace
