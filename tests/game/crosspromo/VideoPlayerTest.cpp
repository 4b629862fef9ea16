#include "engine/platform/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/VideoDecoder.h"
#include "engine/render/Texture2D.h"
#include "tests/game/crosspromo/TestVideo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rushline-video-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = folder / "clip.mp4";
        ASSERT_TRUE(testing_video::WriteVideo(file, 32, 16, 10, 10));
        Log::SetListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    void TearDown() override {
        Log::SetListener({});
        world.Shutdown();
        fs::remove_all(folder);
    }
    // The RGBA pixel in the middle of a picture.
    static std::vector<std::uint8_t> Middle(const std::vector<std::uint8_t>& rgba, int width,
                                            int height) {
        const std::size_t at =
            (std::size_t(height / 2) * std::size_t(width) + std::size_t(width / 2)) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }

    World world;
    fs::path folder;
    fs::path file;
    std::vector<std::string> errors;
};

// The decoder reads every picture of the file in order, as RGBA of the video's size, and goes
// back to the first one.
TEST_F(VideoTest, DecodesEveryPictureAndRewinds) {
    std::string error;
    auto decoder = VideoDecoder::Open(file, error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->width(), 32);
    EXPECT_EQ(decoder->height(), 16);
    EXPECT_NEAR(decoder->frameSeconds(), 0.1, 1e-6);
    std::vector<std::uint8_t> rgba;
    double seconds = -1;
    int count = 0;
    std::vector<std::uint8_t> first, last;
    while (decoder->NextFrame(rgba, seconds)) {
        ASSERT_EQ(rgba.size(), 32u * 16u * 4u);
        (count == 0 ? first : last) = Middle(rgba, 32, 16);
        ++count;
    }
    EXPECT_EQ(count, 10);
    EXPECT_TRUE(decoder->error().empty()) << decoder->error();
    EXPECT_GT(first[0], 200);
    EXPECT_LT(first[2], 60); // red
    EXPECT_LT(last[0], 60);
    EXPECT_GT(last[2], 200); // blue
    EXPECT_EQ(first[3], 255);
    ASSERT_TRUE(decoder->Rewind());
    ASSERT_TRUE(decoder->NextFrame(rgba, seconds));
    EXPECT_NEAR(seconds, 0.0, 1e-6);
    EXPECT_GT(Middle(rgba, 32, 16)[0], 200);
}

// Files that are missing or not videos give a reason, not a crash.
TEST_F(VideoTest, RefusesWhatIsNotAVideo) {
    std::ofstream(folder / "text.mp4") << "not a video at all";
    for (const fs::path& path : {folder / "missing.mp4", folder / "text.mp4"}) {
        std::string error;
        EXPECT_FALSE(VideoDecoder::Open(path, error)) << path;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
}

// Prepare decodes the first picture into the target texture and raises the prepared event on
// the next frame; a looping player starts again after its last picture.
TEST_F(VideoTest, PreparesThenPlaysInALoop) {
    auto* player = world.CreateObject("Video")->AddComponent<VideoPlayer>();
    player->SetTargetTexture("TestVideoTexture");
    player->SetUrl("file://" + file.string());
    int prepared = 0;
    player->prepareCompleted().Add(this, [&prepared](VideoPlayer& p) {
        ++prepared;
        EXPECT_TRUE(p.isPrepared());
    });
    player->Prepare();
    auto texture = Texture2D::Find("TestVideoTexture");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 32);
    EXPECT_GT(Middle(texture->pixels(), 32, 16)[0], 200);
    EXPECT_EQ(prepared, 0);
    world.Step();
    EXPECT_EQ(prepared, 1);

    world.SetFrameTime(0.05);
    player->Play();
    for (int i = 0; i < 15; ++i) { // 0.75 s: into the blue half
        world.Step();
    }
    EXPECT_LT(Middle(texture->pixels(), 32, 16)[0], 60);
    for (int i = 0; i < 10; ++i) { // past the end (1 s): round again
        world.Step();
    }
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GT(player->frameCount(), 10u);
    EXPECT_LT(player->time(), 0.5);
    EXPECT_EQ(prepared, 1);

    player->SetUrl((folder / "missing.mp4").string());
    player->Prepare();
    EXPECT_FALSE(player->isPrepared());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing.mp4"), std::string::npos);
}

} // namespace
} // namespace engine
