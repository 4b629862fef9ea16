// The bot rides the first level on a fresh data folder, headless: it picks up the level's coins
// and its key on the way, goes through the finish to the victory, and the collect on the win
// window puts what the ride earned into the save.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelEarningsRun : public ::testing::Test {
protected:
    void SetUp() override {
        _folder =
            fs::temp_directory_path() / ("rushline-earnings-e2e-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    fs::path data() const { return _folder / "data"; }

    int Run(const std::string& options) {
        const std::string command = std::string(RUSHLINE_BIN_DIR) +
                                    "/rushline --headless --seed 1 --log-stdout " + options +
                                    " --data-dir " + data().string() + " > " +
                                    (_folder / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        _out = ReadFile(_folder / "out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The stored number of a key of the save, -1 when missing.
    int Stored(const std::string& key) const {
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
        return value.empty() ? -1 : std::atoi(value.c_str());
    }

    fs::path _folder;
    std::string _out;
};

TEST_F(LevelEarningsRun, TheFirstLevelIsWonThroughTheFinishWithItsCoinsAndKeyInTheSave) {
    ASSERT_EQ(Run("--autoplay --seconds 40"), 0) << _out;

    // The ride, the finish sequence and the victory, in their order.
    std::size_t at = 0;
    for (const char* step : {"Level 1 (id 1) is built", "Autoplay: tap Play on MainWindow",
                             "Level \"Level\": the agent reached the finish", "Finish: shot at",
                             "window show ID=WinWindow", "Autoplay: tap Collect on WinWindow"}) {
        const std::size_t found = _out.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order in\n" << _out;
        at = found;
    }

    // The collect stores the ride's coins and key with the next level.
    std::smatch saved;
    const std::string afterCollect = _out.substr(at);
    ASSERT_TRUE(std::regex_search(
        afterCollect, saved,
        std::regex(R"(Player save updated: level 2 by id \d+, coins (\d+), keys (\d+))")))
        << _out;
    EXPECT_GT(std::stoi(saved[1]), 0) << saved[0];
    EXPECT_GT(std::stoi(saved[2]), 0) << saved[0];
    EXPECT_GT(Stored("coins"), 0);
    EXPECT_GT(Stored("keys"), 0);
}

} // namespace
