/*
 * Runs the rushline-pictures program as a separate process and judges it by its exit code, its
 * messages and the PNG files it leaves. RunTool starts it through the shell and gathers both
 * output streams, while Read opens a result with the engine's own decoder, so a picture passes
 * only if the engine can load it. One test draws the real recipes from the content folder, the
 * other feeds in small recipes written on the spot. Each test gets an empty folder from SetUp, and
 * TearDown deletes it.
 */
#include "engine/assets/Picture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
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

// The arguments go to the shell unquoted, so paths in them must hold no spaces or shell
// characters. Every run overwrites output.txt, so a result has to be taken from the returned
// value.
Result RunTool(const std::string& arguments, const fs::path& folder) {
    const fs::path out = folder / "output.txt";
    const std::string command = std::string(RUSHLINE_BIN_DIR) + "/rushline-pictures " + arguments +
                                " > " + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    Result r;
    r.output.assign(std::istreambuf_iterator<char>(in), {});
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The decoder's error text is dropped; callers only see whether there is a picture.
std::optional<engine::Picture> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    return engine::Picture::Decode(bytes, error);
}

class PicturesToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rushline-pictures-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    const std::string content = std::string(RUSHLINE_SOURCE_DIR) + "/content";
};

// The game's recipes draw every picture the locations name for the map and every icon of one
// size, none of them empty.
TEST_F(PicturesToolTest, TheGamesRecipesDrawEveryPictureTheLocationsAndWindowsName) {
    const fs::path out = folder / "assets";
    const Result r =
        RunTool("build " + content + "/pictures " + out.string() + " " + content, folder);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    std::set<std::string> named;
    for (const auto& entry : fs::directory_iterator(content + "/Data/Locations")) {
        const nlohmann::json location = nlohmann::json::parse(std::ifstream(entry.path()));
        if (location.contains("Preview")) {
            named.insert(location["Preview"].get<std::string>());
        }
    }
    // A set counts a preview shared by two locations once. The number has to follow when a
    // location brings a new picture, and it also catches a folder that yields too few names.
    ASSERT_EQ(named.size(), 5u);
    for (const char* icon :
         {"Play", "Shop", "Settings", "Map", "SoundOn", "SoundOff", "VibrationOn", "VibrationOff",
          "Coin", "Key", "Lock", "Close", "Check", "Shoot", "Defend", "Break"}) {
        named.insert(std::string("Sprites/Icons/") + icon);
    }
    for (const std::string& name : named) {
        const auto picture = Read(out / (name + ".png"));
        ASSERT_TRUE(picture) << name << " was not drawn";
        std::size_t painted = 0;
        // Pixels are four bytes each with the alpha last, so starting at 3 and stepping by 4
        // visits only alphas and counts the pixels that are not fully transparent.
        for (std::size_t i = 3; i < picture->rgba.size(); i += 4) {
            painted += picture->rgba[i] > 0;
        }
        // More than a twentieth of the pixels must be painted. An icon of 144 by 144 has 20736
        // pixels, so it needs over 1036.
        EXPECT_GT(painted, picture->rgba.size() / 4 / 20) << name << " is nearly empty";
        if (name.starts_with("Sprites/Icons/")) {
            EXPECT_EQ(picture->width, 144) << name;
            EXPECT_EQ(picture->height, 144) << name;
        }
    }
}

// A broken recipe names its file and line, exits 1, and leaves none of its pictures behind;
// the pictures of the file before it stay.
TEST_F(PicturesToolTest, ABrokenRecipeNamesItsLineAndWritesNothing) {
    const fs::path recipes = folder / "recipes";
    fs::create_directories(recipes);
    std::ofstream(recipes / "A.picture") << "folder Good\npicture One\ncircle 24 24 10\n";
    // "Fine" is a valid picture ahead of the broken one, so a missing "Bad" folder shows that the
    // whole file was held back. The faulty circle is the fifth line, counting the folder line as
    // the first.
    std::ofstream(recipes / "B.picture")
        << "folder Bad\npicture Fine\ncircle 24 24 10\npicture Broken\ncircle 24 24\n";
    const fs::path out = folder / "assets";
    const Result r =
        RunTool("build " + recipes.string() + " " + out.string() + " " + content, folder);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("B.picture:5: Broken: circle needs 3 numbers"), std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::exists(out / "Good/One.png"));
    EXPECT_FALSE(fs::exists(out / "Bad"));

    EXPECT_EQ(RunTool("one", folder).exitCode, 2);
}

} // namespace
