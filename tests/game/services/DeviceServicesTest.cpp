/*
 * Checks the game's vibration and review helpers against engine clients that record what they are
 * asked to do. Vibration calls go through the settings switch to the client, whose request list
 * and rumble state the tests read, and the world's frames move a pattern on. The reviewer is a
 * component whose routine runs over several frames and writes each step to a file in a temporary
 * folder. Both clients keep state outside the world, so the fixtures clear it around every test.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/ReviewClient.h"
#include "engine/platform/VibrationClient.h"
#include "game/persistence/Settings.h"
#include "game/services/Reviewer.h"
#include "game/services/VibrationHelper.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace game {
namespace {

using engine::VibrationClient;

// The helper is tied to this fixture's world, whose frames drive the patterns, so it is set up
// anew for each test.
class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::Reset();
        VibrationHelper::Init(world, true);
        // Cleared after Init, so a test sees only the requests it makes itself.
        VibrationClient::ClearRequests();
    }
    void TearDown() override {
        world.Shutdown();
        VibrationClient::Shutdown();
        VibrationClient::ClearRequests();
        Settings::Reset();
    }
    engine::World world;
};

// Every vibration call reaches the service while the switch is on and none does while it is off.
TEST_F(VibrationTest, CallsPassOnlyWhileTheSwitchIsOn) {
    const std::array<std::int64_t, 4> pattern{0, 100, 50, 100};
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        // Each pass starts with an empty list. Otherwise the requests made with the switch on
        // would still be there in the pass with it off.
        VibrationClient::ClearRequests();
        Settings::VibrationIsActive = on;
        VibrationHelper::VibratePop();
        VibrationHelper::Vibrate(pattern, 2);
        VibrationHelper::Cancel();
        const auto& requests = VibrationClient::requests();
        if (!on) {
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[0].kind, VibrationClient::Kind::Pop);
        EXPECT_EQ(requests[1].kind, VibrationClient::Kind::Pattern);
        EXPECT_EQ(requests[1].pattern, std::vector<std::int64_t>(pattern.begin(), pattern.end()));
        EXPECT_EQ(requests[1].repeat, 2);
        EXPECT_EQ(requests[2].kind, VibrationClient::Kind::Cancel);
    }
    EXPECT_FALSE(VibrationClient::hasController()); // headless: recording only
}

// A pattern alternates off and on spans; a repeat index loops back to it, -1 (or an index
// outside the pattern) plays it once.
TEST_F(VibrationTest, PatternsAlternateAndRepeat) {
    const std::vector<std::int64_t> pattern{100, 200, 50, 300};
    // The at field is the time in milliseconds since the pattern started.
    struct Case {
        int repeat;
        double at;
        bool on;
    };
    // The spans are off to 100, on to 300, off to 350 and on to 650. With repeat 0, time 850 is
    // 200 into the second round and so on. With repeat 2 the loop is the last two spans, 350 long:
    // time 670 is 20 into the off span, and 700 is exactly where the on span begins.
    for (const Case& c :
         {Case{-1, 0, false}, Case{-1, 150, true}, Case{-1, 320, false}, Case{-1, 400, true},
          Case{-1, 700, false}, Case{-1, 5000, false}, Case{0, 700, false}, Case{0, 850, true},
          Case{2, 670, false}, Case{2, 700, true}, Case{9, 850, false}}) {
        EXPECT_EQ(VibrationClient::PatternOnAt(pattern, c.repeat, c.at), c.on)
            << "repeat " << c.repeat << " at " << c.at;
    }
    EXPECT_EQ(VibrationClient::PatternLength(pattern, -1), 650.0);
    // A negative length stands for a pattern that never ends.
    EXPECT_LT(VibrationClient::PatternLength(pattern, 1), 0.0);
    // A loop of zero spans would never move on: it plays once.
    EXPECT_EQ(VibrationClient::PatternLength(std::vector<std::int64_t>{10, 20, 0}, 2), 30.0);
}

// The world's frames drive a started pattern; cancel stops it at once.
TEST_F(VibrationTest, FramesDriveThePattern) {
    world.SetFrameTime(0.05);
    // The off span of zero length makes the rumble begin at once, before any frame has run.
    const std::array<std::int64_t, 2> pattern{0, 120};
    VibrationHelper::Vibrate(pattern, -1);
    EXPECT_TRUE(VibrationClient::isRumbling());
    world.Step(); // 50 ms
    EXPECT_TRUE(VibrationClient::isRumbling());
    world.Step();
    world.Step(); // 150 ms: over
    EXPECT_FALSE(VibrationClient::isRumbling());
    // Repeating from index 1 loops over the on span alone, so after ten frames, or 500 ms, it
    // still rumbles without a gap.
    VibrationHelper::Vibrate(pattern, 1);
    for (int i = 0; i < 10; ++i) {
        world.Step();
    }
    EXPECT_TRUE(VibrationClient::isRumbling());
    VibrationHelper::Cancel();
    EXPECT_FALSE(VibrationClient::isRumbling());
}

// Gives the review client an empty folder to record in and puts a Reviewer into the world. Log
// lines are joined into one string for searching.
class ReviewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("rushline-review-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::ReviewClient::Reset();
        engine::ReviewClient::SetRecordFolder(folder);
        engine::Log::SetListener(
            [this](engine::LogLevel, const std::string& line) { log += line; });
        reviewer = world.CreateObject("G")->AddComponent<Reviewer>();
    }
    void TearDown() override {
        engine::Log::SetListener({});
        world.Shutdown();
        engine::ReviewClient::Reset();
        std::filesystem::remove_all(folder);
    }
    // Returns one entry per line of the record file. The 8 skips the key, the colon and the
    // opening quotes; the next six letters are enough to tell the kinds apart, so a request reads
    // as "reques" while "launch" is whole.
    std::vector<std::string> RecordedKinds() const {
        std::vector<std::string> kinds;
        std::ifstream in(folder / engine::ReviewClient::FILE_NAME);
        for (std::string line; std::getline(in, line);) {
            kinds.push_back(line.substr(line.find("\"kind\":\"") + 8, 6));
        }
        return kinds;
    }

    engine::World world;
    std::filesystem::path folder;
    std::string log;
    Reviewer* reviewer = nullptr;
};

// The review routine requests a flow and launches it; a refused request ends it quietly.
TEST_F(ReviewerTest, RequestsThenLaunchesTheReviewFlow) {
    world.Step();
    ASSERT_EQ(Reviewer::instance(), reviewer);
    Reviewer::instance()->AskReview();
    EXPECT_NE(log.find("AskReview requested"), std::string::npos);
    // The routine needs several frames, as it requests the flow first and launches it afterwards.
    for (int i = 0; i < 5; ++i) {
        world.Step();
    }
    EXPECT_EQ(engine::ReviewClient::requestCount(), 1);
    EXPECT_EQ(engine::ReviewClient::launchCount(), 1);
    EXPECT_EQ(RecordedKinds(), (std::vector<std::string>{"reques", "launch"}));

    engine::ReviewClient::SetFailure("the service refused");
    reviewer->AskReview();
    for (int i = 0; i < 5; ++i) {
        world.Step();
    }
    // The refused request is still counted and written to the file, but no launch follows: two
    // requests and one launch make three lines.
    EXPECT_EQ(engine::ReviewClient::requestCount(), 2);
    EXPECT_EQ(engine::ReviewClient::launchCount(), 1);
    EXPECT_EQ(RecordedKinds().size(), 3u);
}

} // namespace
} // namespace game
