#include "apps/rushline/CommandLine.h"
#include "apps/rushline/ContentChecks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace game;

namespace {

LaunchOptions ParseLine(std::vector<std::string_view> args) {
    return CommandLine::Parse(args);
}

TEST(CommandLineTest, ReadsEveryOptionInBothForms) {
    const LaunchOptions o = ParseLine({"--headless",
                                       "--autoplay",
                                       "--frames",
                                       "60",
                                       "--seconds=2.5",
                                       "--fixed-dt",
                                       "0.05",
                                       "--seed",
                                       "4294967295",
                                       "--data-dir",
                                       "/tmp/d",
                                       "--assets=/tmp/a",
                                       "--scene",
                                       "Levels/Level3",
                                       "--dump-scene",
                                       "out.json",
                                       "--remote-config",
                                       "https://h/c.json",
                                       "--remote-config-delay",
                                       "3",
                                       "--offline",
                                       "--social-fail",
                                       "--social-cover=4",
                                       "--check-content",
                                       "--screenshot",
                                       "s.png",
                                       "--at",
                                       "1.5",
                                       "--log-stdout",
                                       "--help"});
    EXPECT_TRUE(o.headless && o.autoplay && o.checkContent && o.logStdout && o.help);
    EXPECT_TRUE(o.offline && o.socialFail);
    EXPECT_EQ(o.socialCover, 4.0);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.fixedDt, 0.05);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    EXPECT_EQ(o.scene, "Levels/Level3");
    EXPECT_EQ(o.dumpScene, "out.json");
    EXPECT_EQ(o.remoteConfig, "https://h/c.json");
    EXPECT_EQ(o.remoteConfigDelay, 3.0);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.screenshotAt, 1.5);

    const LaunchOptions defaults = ParseLine({});
    EXPECT_FALSE(defaults.headless || defaults.frames || defaults.seconds || defaults.seed);
    EXPECT_FALSE(defaults.offline || defaults.socialFail || defaults.socialCover > 0);
    EXPECT_DOUBLE_EQ(defaults.fixedDt, 1.0 / 60.0);
    EXPECT_TRUE(defaults.dataDir.empty() && defaults.scene.empty());
}

TEST(CommandLineTest, BadCommandLinesNameTheOptionAndTheReason) {
    struct Case {
        std::vector<std::string_view> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--fly"}, "unknown option --fly"},
        {{"-x"}, "unknown option -x"},
        {{"level3"}, "unexpected argument 'level3'"},
        {{"--frames"}, "--frames needs a value (N)"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value (DIR)"},
        {{"--scene="}, "--scene needs a value (PATH)"},
        {{"--frames", "ten"}, "--frames: 'ten' is not a whole number of frames (0 or more)"},
        {{"--frames", "-1"}, "--frames: '-1' is not a whole number of frames (0 or more)"},
        {{"--frames", "60x"}, "--frames: '60x' is not a whole number of frames (0 or more)"},
        {{"--seed", "4294967296"},
         "--seed: '4294967296' is not a whole number from 0 to 4294967295"},
        {{"--fixed-dt", "0"}, "--fixed-dt: '0' is not a number of seconds greater than 0"},
        {{"--seconds", "nan"}, "--seconds: 'nan' is not a number of seconds (0 or more)"},
        {{"--seconds", "inf"}, "--seconds: 'inf' is not a number of seconds (0 or more)"},
        {{"--seconds", "-2"}, "--seconds: '-2' is not a number of seconds (0 or more)"},
        {{"--social-cover", "x"}, "--social-cover: 'x' is not a number of seconds (0 or more)"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--screenshot", "s.png"}, "--screenshot needs --at S"},
        {{"--at", "2"}, "--at needs --screenshot FILE"},
    };
    for (const Case& c : cases) {
        try {
            ParseLine(c.args);
            ADD_FAILURE() << "accepted: " << c.reason;
        } catch (const LaunchOptionError& e) {
            EXPECT_EQ(std::string(e.what()), c.reason);
        }
    }
}

TEST(CommandLineTest, HelpListsEveryOptionOnALineOfItsOwn) {
    const std::string help = CommandLine::HelpText();
    for (const char* option : {"--headless",
                               "--autoplay",
                               "--frames N",
                               "--seconds S",
                               "--fixed-dt S",
                               "--seed N",
                               "--data-dir DIR",
                               "--assets DIR",
                               "--scene PATH",
                               "--dump-scene FILE",
                               "--remote-config FILE|URL",
                               "--remote-config-delay S",
                               "--offline",
                               "--social-fail",
                               "--social-cover S",
                               "--check-content",
                               "--screenshot FILE",
                               "--at S",
                               "--log-stdout",
                               "--help"}) {
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
}

TEST(ContentChecksTest, ReportsEachProblemAndFailsOnlyWhenOneIsFound) {
    ContentChecks::Clear();
    std::ostringstream none;
    EXPECT_EQ(ContentChecks::Run({}, none), 0);
    EXPECT_EQ(none.str(), "content check: nothing to check\n");

    ContentChecks::Add("levels", [](const ContentCheckContext& c) {
        return std::vector<std::string>{"Levels/Level3: no finish in " + c.assetsDir.string()};
    });
    ContentChecks::Add("buffs", [](const ContentCheckContext&) -> std::vector<std::string> {
        throw std::runtime_error("Data/Buffs is missing");
    });
    ContentChecks::Add("windows",
                       [](const ContentCheckContext&) { return std::vector<std::string>{}; });
    std::ostringstream found;
    EXPECT_EQ(ContentChecks::Run({"/a"}, found), 1);
    EXPECT_EQ(found.str(), "content check: buffs: the check failed: Data/Buffs is missing\n"
                           "content check: levels: Levels/Level3: no finish in /a\n"
                           "content check: 2 problems in 3 checks\n");

    ContentChecks::Clear();
    ContentChecks::Add("windows",
                       [](const ContentCheckContext&) { return std::vector<std::string>{}; });
    std::ostringstream clean;
    EXPECT_EQ(ContentChecks::Run({}, clean), 0);
    EXPECT_EQ(clean.str(), "content check: ok (1 check)\n");
    ContentChecks::Clear();
}

} // namespace
