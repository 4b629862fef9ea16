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
        Log::SetListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    void TearDown() override {
        Log::SetListener({});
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
    std::size_t ErrorsNaming(const std::string& name) const {
        return std::size_t(std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(name) != std::string::npos;
        }));
    }
    // The signature and the header of a PNG of that size, without its pixels: enough for its
    // size to be read.
    static std::string PngHeader(std::uint32_t width, std::uint32_t height) {
        std::string png = "\x89PNG\r\n\x1a\n";
        png += std::string("\0\0\0\x0dIHDR", 8);
        for (std::uint32_t value : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                png += char((value >> shift) & 0xff);
            }
        }
        png += std::string("\x08\x06\0\0\0", 5); // 8 bits, RGBA
        png += std::string(4, '\0');             // CRC, which the decoder does not check
        return png;
    }

    fs::path _root;
    std::vector<std::string> errors;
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
    EXPECT_TRUE(errors.empty());
}

// What cannot be read gives no picture and one error line naming it (so that log.txt has it),
// however often it is asked for.
TEST_F(PictureTest, UnreadablePicturesGiveNothingAndOneErrorLineEach) {
    WriteFile("Sprites/Text.png", "not a picture at all");
    WriteFile("Sprites/Empty.png", "");
    WritePng("Sprites/Cut.png", 0);
    const std::string whole = [&] {
        std::ifstream in(_root / "Sprites/Cut.png", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    WriteFile("Sprites/Cut.png", whole.substr(0, whole.size() / 2));
    // A header the decoder reads, then a second header: the decoder itself gives no reason.
    WriteFile("Sprites/Twice.png",
              std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
                          "\x00\x00\x00\x03\x00\x00\x00\x01\x08\x00\x00\x00\x00\x3e\x41\x0d"
                          "\x49\x48\x44\x52\x00\x00\x00\x02\x24\x24\x01\x81\x6f\x4e\x47\x0d"
                          "\x0a\x1a\x00\x00\x81\x6f\x4e\x47\x0d\x0a\x1a\x00\x00\x49\x45\x4e"
                          "\x44\xae\x42\x60\x82",
                          69));
    for (const char* name : {"Sprites/Missing", "Sprites/Text", "Sprites/Empty", "Sprites/Cut.png",
                             "Sprites/Twice", "../Outside"}) {
        EXPECT_EQ(Assets::LoadPicture(name), nullptr) << name;
        EXPECT_EQ(Assets::LoadPicture(name), nullptr) << name;
        EXPECT_EQ(ErrorsNaming(name), 1u) << name;
    }
    for (const std::string& error : errors) {
        EXPECT_FALSE(error.ends_with(": ") || error.ends_with(": \n")) << error; // says why
    }
}

// A picture past the limit is refused from its header, before its pixels are decoded (a
// 16 384 x 16 384 file took 2.5 GB and seconds), and the content check reports it.
TEST_F(PictureTest, PicturesPastTheSizeLimitAreRefusedBeforeDecoding) {
    std::vector<std::uint8_t> wide(std::size_t(Picture::MAX_SIDE + 1) * 4, 255);
    ASSERT_TRUE(stbi_write_png((_root / "Sprites/Wide.png").string().c_str(), Picture::MAX_SIDE + 1,
                               1, 4, wide.data(), 0));
    WriteFile("Sprites/Huge.png", PngHeader(16384, 16384));
    std::vector<std::uint8_t> tall(std::size_t(Picture::MAX_SIDE) * 4, 255);
    ASSERT_TRUE(stbi_write_png((_root / "Sprites/Tall.png").string().c_str(), 1, Picture::MAX_SIDE,
                               4, tall.data(), 0));
    EXPECT_NE(Assets::LoadPicture("Sprites/Tall"), nullptr); // at the limit
    const std::pair<const char*, const char*> refused[] = {
        {"Sprites/Wide", "Picture Sprites/Wide.png is not a readable image: 4097 x 1 pixels is "
                         "larger than the limit of 4096 x 4096"},
        {"Sprites/Huge", "16384 x 16384 pixels is larger than the limit"},
    };
    for (const auto& [name, message] : refused) {
        EXPECT_EQ(Assets::LoadPicture(name), nullptr) << name;
        EXPECT_EQ(ErrorsNaming(message), 1u) << name;
    }
    std::vector<std::string> faults;
    for (const AssetError& fault : Assets::CheckAll()) {
        faults.push_back(fault.what());
    }
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "Sprites/Huge.png: 16384 x 16384 pixels is larger than the limit of "
                          "4096 x 4096",
                          "Sprites/Wide.png: 4097 x 1 pixels is larger than the limit of 4096 x "
                          "4096"}));
}

} // namespace
} // namespace engine
