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

// The finish gallery run headless, with the bot or with nobody touching the screen, read back
// from its log and its dump.
class FinishGallery : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("rushline-finish-e2e-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    struct Run {
        int exitCode = -1;
        std::string out;
        nlohmann::json dump;
    };
    Run Play(const std::string& name, bool autoplay) {
        const fs::path dump = _folder / (name + ".json");
        const fs::path out = _folder / (name + ".txt");
        const std::string command =
            std::string(RUSHLINE_BIN_DIR) + "/rushline --headless --scene Scenes/FinishGallery " +
            (autoplay ? "--autoplay " : "") + "--seconds 40 --seed 1 --dump-scene " +
            dump.string() + " --log-stdout --data-dir " + (_folder / (name + "-data")).string() +
            " > " + out.string() + " 2>&1";
        const int status = std::system(command.c_str());
        Run run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Read(out);
        run.dump = nlohmann::json::parse(Read(dump), nullptr, false);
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
    // Whether each of the single finish's targets is standing, from the dump.
    static int StandingTargets(const nlohmann::json& dump) {
        int standing = 0;
        for (const nlohmann::json& entry : dump) {
            const std::string path = entry.value("path", "");
            const nlohmann::json& names = entry["components"];
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == "Unit" && path.find("SingleFinish/Targets/") != std::string::npos) {
                    standing += entry["fields"][i]["alive"] == true ? 1 : 0;
                }
            }
        }
        return standing;
    }

    fs::path _folder;
};

// The bot takes both finishes: one touch near the centre shoots the single finish's whole row in
// the order of its picks, and holding the screen fells the rush finish's three dummies in turn.
TEST_F(FinishGallery, TheBotTakesBothFinishes) {
    const Run run = Play("bot", true);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Count(run.out, "Show grid"), 2) << run.out;
    std::size_t at = 0;
    for (const char* pick : {"pick 4", "pick 0", "pick 3", "pick 1", "pick 2"}) {
        at = run.out.find(std::string("Finish: ") + pick, at);
        ASSERT_NE(at, std::string::npos) << pick << " in order\n" << run.out;
    }
    EXPECT_EQ(Count(run.out, "Finish: pick "), 5) << run.out;
    for (const char* dummy : {"Dummy1", "Dummy2", "Dummy3"}) {
        EXPECT_GE(Count(run.out, std::string("Finish: shot at \"") + dummy), 1) << dummy;
    }
    EXPECT_EQ(Count(run.out, "Finish gallery: done"), 1);
    ASSERT_TRUE(run.dump.is_array());
    EXPECT_EQ(StandingTargets(run.dump), 0);
}

// Nobody touching: the single finish ends after its wait with no shot, the rush finish after its
// time, and the run still ends cleanly with every target standing.
TEST_F(FinishGallery, WithoutATouchBothFinishesEndOnTheirOwn) {
    const Run run = Play("idle", false);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Count(run.out, "Finish: no touch in time, no shot"), 1) << run.out;
    EXPECT_EQ(Count(run.out, "Finish: shot at"), 0);
    EXPECT_EQ(Count(run.out, "is over"), 2);
    EXPECT_EQ(Count(run.out, "Finish gallery: done"), 1);
    ASSERT_TRUE(run.dump.is_array());
    EXPECT_EQ(StandingTargets(run.dump), 5);
}

} // namespace
