/*
 * Runs the rushline-sounds program as a separate process and checks the WAV files it makes from
 * recipes. RunTool passes a command line to the shell and returns the exit code with both output
 * streams, and Read loads a result through the engine's WAV reader, so what is measured is what
 * the engine would get. One test builds the real recipes and compares them with a list of names
 * kept here; the other gives the tool a recipe with a mistake. Each test has a fresh folder that
 * is deleted afterwards.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string output;
};

// The arguments reach the shell as they are, so their paths must be free of spaces and shell
// characters. std::system returns after the tool has ended, so output.txt is complete when it is
// read.
Result RunTool(const std::string& arguments, const fs::path& folder) {
    const fs::path out = folder / "output.txt";
    const std::string command = std::string(RUSHLINE_BIN_DIR) + "/rushline-sounds " + arguments +
                                " > " + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    Result r;
    r.output.assign(std::istreambuf_iterator<char>(in), {});
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

engine::PcmSound Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return engine::ReadWav(bytes);
}

class SoundsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes running at the same time apart. Tests within one
        // process run in turn, each starting from an emptied folder.
        folder = fs::temp_directory_path() / ("rushline-sounds-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// Every sound the game plays by name has a recipe, and the tool makes a file of it that is as
// long and as loud as its use needs: effects short, music tracks long enough to loop, none silent
// or clipped.
TEST_F(SoundsToolTest, EverySoundTheGamePlaysIsMadeWithAFittingLengthAndLevel) {
    const fs::path out = folder / "sounds";
    const Result r = RunTool(
        "build " + std::string(RUSHLINE_SOURCE_DIR) + "/content/sounds " + out.string(), folder);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // These are file names without ".wav", so spelling and case must match the recipes. A new
    // recipe needs an entry here or in the music list, or the count at the end fails.
    std::vector<std::string> effects = {"StartRace",
                                        "FinishDropdown",
                                        "Win",
                                        "GameOver",
                                        "SwordHit",
                                        "GrenadeLaunch",
                                        "GrenadeExplosion",
                                        "GrenadeRicochet",
                                        "CrateBreak",
                                        "Confetti",
                                        "Coin",
                                        "CoinsFly",
                                        "Nitro",
                                        "Click",
                                        "Purchase",
                                        "window_show",
                                        "ui_close"};
    std::vector<std::string> music = {"ShopBgr"};
    // One in-level and one menu track per location clip name (content/Data/Locations).
    for (const char* location : {"Desert", "Meadow", "Night", "Snow", "Tutorial"}) {
        music.push_back(std::string("InGameBgr") + location);
        music.push_back(std::string("MenuBgr") + location);
    }
    // The ASSERT inside leaves only this lambda, so a missing file ends the check of that sound
    // and the loops go on to report on the others.
    auto check = [&](const std::string& name, double shortest, double longest) {
        const fs::path file = out / (name + ".wav");
        ASSERT_TRUE(fs::exists(file)) << name;
        const engine::PcmSound sound = Read(file);
        EXPECT_EQ(sound.sampleRate, 22050) << name;
        EXPECT_GE(sound.seconds(), shortest) << name;
        EXPECT_LE(sound.seconds(), longest) << name;
        // The peak must lie between the two limits: below 0.3 the sound is taken as too quiet, and
        // from 0.99 up as clipped.
        EXPECT_GT(sound.peak(), 0.3) << name << " is too quiet";
        EXPECT_LT(sound.peak(), 0.99) << name << " clips";
    };
    for (const std::string& name : effects) {
        // Lengths are in seconds. At 22050 samples a second, the lower limit of 0.02 is 441
        // samples.
        check(name, 0.02, 4.0);
    }
    for (const std::string& name : music) {
        check(name, 6.0, 30.0);
    }
    std::size_t made = 0;
    // Each listed name was checked above, so an equal count means that the tool made no file
    // beyond the lists.
    for (const auto& entry : fs::directory_iterator(out)) {
        made += entry.path().extension() == ".wav";
    }
    EXPECT_EQ(made, effects.size() + music.size());
    // The 28 is 17 effects and 11 music tracks: the shop's, and two for each of five locations. It
    // is a fixed text and must change along with the lists.
    EXPECT_NE(r.output.find("28 sounds"), std::string::npos) << r.output;
}

TEST_F(SoundsToolTest, ABrokenRecipeNamesItsFileAndLineAndWritesNothing) {
    const fs::path recipes = folder / "recipes";
    fs::create_directories(recipes);
    std::ofstream(recipes / "Good.sound") << "voice\n  wave sine\n  pitch 440\n";
    std::ofstream(recipes / "Zap.sound") << "# a zap\nvoice\n  wave sine\n  pitch 440 lots\n";
    const Result r = RunTool("build " + recipes.string() + " " + (folder / "out").string(), folder);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Zap.sound:4: pitch: \"lots\" is not a number"), std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(folder / "out" / "Zap.wav"));
    // Neither the finished name nor the ".partial" one may exist, so a failed recipe leaves no
    // half-written file either.
    EXPECT_FALSE(fs::exists(folder / "out" / "Zap.wav.partial"));

    // An unusable command line gives 2, apart from the 1 for a broken recipe.
    EXPECT_EQ(RunTool("make", folder).exitCode, 2);
}

} // namespace
