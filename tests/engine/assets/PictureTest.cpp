#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("rushline-pictures-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root / "Sprites");
        Assets::SetRoot(_root);
        Log::SetDiagnosticListener(
            [this](LogLevel, const std::string& line) { warnings.push_back(line); });
    }
    void TearDown() override {
        Log::SetDiagnosticListener({});
        fs::remove_all(_root);
    }

    // A 2 x 2 picture whose top row is red and bottom row the given colour, opaque.
    void WritePng(const std::string& path, std::uint8_t bottomGreen) {
        const std::uint8_t rgba[] = {
            255, 0,           0, 255, 255, 0,           0, 255, // top row, as PNG stores it
            0,   bottomGreen, 0, 255, 0,   bottomGreen, 0, 255};
        ASSERT_TRUE(stbi_write_png((_root / path).string().c_str(), 2, 2, 4, rgba, 8));
    }
    void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(_root / path, std::ios::binary) << bytes;
    }
    std::size_t WarningsNaming(const std::string& name) const {
        return std::size_t(
            std::count_if(warnings.begin(), warnings.end(),
                          [&](const std::string& w) { return w.find(name) != std::string::npos; }));
    }

    fs::path _root;
    std::vector<std::string> warnings;
};

// A picture is decoded once, with or without its ".png", into rows bottom to top; a new asset
// root decodes it afresh.
TEST_F(PictureTest, PicturesDecodeOnceIntoRowsBottomToTop) {
    WritePng("Sprites/Badge.png", 200);
    const auto picture = Assets::LoadPicture("Sprites/Badge");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 2);
    ASSERT_EQ(picture->rgba.size(), 16u);
    EXPECT_EQ(picture->rgba[1], 200); // the first row is the bottom one: green
    EXPECT_EQ(picture->rgba[8], 255); // then the top: red
    EXPECT_EQ(Assets::LoadPicture("Sprites/Badge"), picture);
    EXPECT_NE(Assets::LoadPicture("Sprites/Badge.png"), nullptr);

    WritePng("Sprites/Badge.png", 50);
    EXPECT_EQ(Assets::LoadPicture("Sprites/Badge")->rgba[1], 200); // kept
    Assets::SetRoot(_root);
    EXPECT_EQ(Assets::LoadPicture("Sprites/Badge")->rgba[1], 50);
    EXPECT_TRUE(warnings.empty());
}

// What cannot be read gives no picture and one warning naming it, however often it is asked for.
TEST_F(PictureTest, UnreadablePicturesGiveNothingAndOneWarningEach) {
    WriteFile("Sprites/Text.png", "not a picture at all");
    WriteFile("Sprites/Empty.png", "");
    WritePng("Sprites/Cut.png", 0);
    const std::string whole = [&] {
        std::ifstream in(_root / "Sprites/Cut.png", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    WriteFile("Sprites/Cut.png", whole.substr(0, whole.size() / 2));
    for (const char* name :
         {"Sprites/Missing", "Sprites/Text", "Sprites/Empty", "Sprites/Cut.png", "../Outside"}) {
        EXPECT_EQ(Assets::LoadPicture(name), nullptr) << name;
        EXPECT_EQ(Assets::LoadPicture(name), nullptr) << name;
        EXPECT_EQ(WarningsNaming(name), 1u) << name;
    }
}

} // namespace
} // namespace engine
