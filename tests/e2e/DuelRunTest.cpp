#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The duel played by the game's own bot, headless, read back from its log and its dump.
class DuelRun : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("rushline-duel-e2e-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    struct Run {
        int exitCode = -1;
        std::string out;     // standard output: the log
        nlohmann::json dump; // the scene at the end
        std::string dumpText;
    };
    Run Play(const std::string& name) {
        const fs::path dump = _folder / (name + ".json");
        const fs::path out = _folder / (name + ".txt");
        const std::string command = std::string(RUSHLINE_BIN_DIR) +
                                    "/rushline --headless --scene Scenes/Duel --autoplay "
                                    "--seconds 40 --seed 1 --dump-scene " +
                                    dump.string() + " --log-stdout --data-dir " +
                                    (_folder / (name + "-data")).string() + " > " + out.string() +
                                    " 2>&1";
        const int status = std::system(command.c_str());
        Run run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Read(out);
        run.dumpText = Read(dump);
        run.dump = nlohmann::json::parse(run.dumpText, nullptr, false);
        return run;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    }
    // The live state of every unit in the dump, by object name.
    static std::map<std::string, nlohmann::json> Units(const nlohmann::json& dump) {
        std::map<std::string, nlohmann::json> units;
        for (const nlohmann::json& entry : dump) {
            const nlohmann::json& names = entry["components"];
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == "Unit") {
                    const std::string path = entry.value("path", "");
                    units[path.substr(path.rfind('/') + 1)] = entry["fields"][i];
                }
            }
        }
        return units;
    }

    fs::path _folder;
};

// The agent reaches the finish alive, having been hit a few times and having stopped bullets
// with its shield; every enemy ends at 0 hit points with all its bones fallen as a ragdoll; and
// a second run on the seed writes the same scene, byte for byte.
TEST_F(DuelRun, TheBotWinsAndTheSameSeedWritesTheSameScene) {
    const Run run = Play("first");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Count(run.out, "Agent reached the finish"), 1) << run.out;
    EXPECT_EQ(Count(run.out, "Agent died"), 0);
    EXPECT_GT(Count(run.out, "Agent hit: "), 0) << run.out;
    EXPECT_GT(Count(run.out, "Shield stopped a bullet from \"Rifleman"), 0) << run.out;
    EXPECT_GT(Count(run.out, "Autoplay: tap "), 0);
    ASSERT_TRUE(run.dump.is_array()) << run.dumpText.substr(0, 200);
    const auto units = Units(run.dump);
    ASSERT_EQ(units.size(), 5u);
    ASSERT_TRUE(units.contains("Agent"));
    EXPECT_EQ(units.at("Agent")["alive"], true);
    EXPECT_GT(units.at("Agent")["hp"].get<float>(), 0.0f);
    for (const auto& [name, unit] : units) {
        if (name == "Agent") {
            continue;
        }
        EXPECT_EQ(unit["alive"], false) << name;
        EXPECT_EQ(unit["hp"].get<float>(), 0.0f) << name;
        const nlohmann::json& ragdoll = unit["ragdoll"];
        EXPECT_GT(ragdoll["bodies"].get<int>(), 10) << name;
        EXPECT_EQ(ragdoll["dynamic"], ragdoll["bodies"]) << name;
    }

    const Run again = Play("second");
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.dumpText == run.dumpText) << "the same seed ended differently";
}

} // namespace
