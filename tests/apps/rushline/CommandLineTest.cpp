/*
 * Checks the game's launch options from text to result, then the content checks' report and exit
 * code. Parse turns arguments into LaunchOptions or throws LaunchOptionError, and ReadFiles is a
 * second step that loads a remote configuration file into the parsed options. The help text is
 * held to a fixed layout, because OptionWords cuts option names out of it to compare them with the
 * README. The content checks are registered in state shared by the whole process, so their test
 * clears it before and after use.
 */
#include "apps/rushline/CommandLine.h"
#include "apps/rushline/ContentChecks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace game;

namespace {

// Takes the vector by value so that a test can pass a braced list. The views do not own their
// text, so the strings behind them must outlive the call. The program's own name is not among the
// arguments.
LaunchOptions ParseLine(std::vector<std::string_view> args) {
    return CommandLine::Parse(args);
}

TEST(CommandLineTest, ReadsEveryOptionInBothForms) {
    // Mixes the two ways of giving a value: as the next argument, as in --frames 60, or after an
    // equals sign, as in --seconds=2.5. Switches such as --headless stand alone.
    const LaunchOptions o = ParseLine({"--headless",
                                       "--autoplay",
                                       "--frames",
                                       "60",
                                       "--seconds=2.5",
                                       "--fixed-dt",
                                       "0.05",
                                       "--seed",
                                       "4294967295",
                                       "--level=104",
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
    // The largest seed accepted, 2^32 - 1; the table of bad command lines shows that one more is
    // refused.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.level, 104);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    EXPECT_EQ(o.scene, "Levels/Level3");
    EXPECT_EQ(o.dumpScene, "out.json");
    EXPECT_EQ(o.remoteConfig, "https://h/c.json");
    EXPECT_EQ(o.remoteConfigDelay, 3.0);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.screenshotAt, 1.5);

    // With no arguments the run limits, the seed and the level count as unset, so each converts to
    // false, while the time step still has a usable value of 1/60 of a second.
    const LaunchOptions defaults = ParseLine({});
    EXPECT_FALSE(defaults.headless || defaults.frames || defaults.seconds || defaults.seed ||
                 defaults.level);
    EXPECT_FALSE(defaults.offline || defaults.socialFail || defaults.socialCover > 0);
    EXPECT_DOUBLE_EQ(defaults.fixedDt, 1.0 / 60.0);
    EXPECT_TRUE(defaults.dataDir.empty() && defaults.scene.empty());
}

TEST(CommandLineTest, BadCommandLinesNameTheOptionAndTheReason) {
    // The reason is compared with the whole exception text, so rewording a message in the parser
    // means rewording it here.
    struct Case {
        std::vector<std::string_view> args;
        const char* reason;
    };
    // Each row holds one fault. A following argument that starts with two dashes is not taken as a
    // value, so --data-dir --headless lacks one, yet -1 after --frames is taken and then refused
    // for its range. Numbers must use up the whole text, which rules out 60x, and nan and inf are
    // refused although common number parsers accept them. Zero is refused for --fixed-dt but
    // allowed by the wording for --seconds. The last two rows show that --screenshot and --at are
    // valid only together.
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
        {{"--level", "0"}, "--level: '0' is not a level id (a whole number from 1)"},
        {{"--level", "3.5"}, "--level: '3.5' is not a level id (a whole number from 1)"},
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
            // Reached only when Parse did not throw. The failure is not fatal, so the remaining
            // rows still run; an exception of another type would leave the loop and fail the test.
            ADD_FAILURE() << "accepted: " << c.reason;
        } catch (const LaunchOptionError& e) {
            EXPECT_EQ(std::string(e.what()), c.reason);
        }
    }
}

// The remote configuration file is read when the game starts, so that one that cannot be read is
// a bad command line (it was silently ignored) and the values are those of the file as it was.
TEST(CommandLineTest, RemoteConfigurationFileIsReadAtStartOrIsABadOption) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rushline-cmd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "remote.json").string();
    std::ofstream(file) << R"({"NetState": "0"})";
    const std::string big = (folder / "big.json").string();
    // One byte over the limit, 1048577 spaces, so the size check is tested right at its edge. The
    // temporary stream closes at the end of the statement, which puts the content on disk before
    // ReadFiles looks at it.
    std::ofstream(big) << std::string(CommandLine::MAX_REMOTE_CONFIG_BYTES + 1, ' ');

    LaunchOptions read = ParseLine({"--remote-config", file});
    // Parse keeps only the text of the option; the content appears with this call.
    CommandLine::ReadFiles(read);
    EXPECT_EQ(read.remoteConfigContent, R"({"NetState": "0"})");
    LaunchOptions address = ParseLine({"--remote-config", "https://h/c.json"});
    CommandLine::ReadFiles(address);
    // A web address is no file to read here, so ReadFiles accepts it and leaves the content unset.
    EXPECT_FALSE(address.remoteConfigContent);

    // The first reason is the system's own text for a missing file. A folder and a device both
    // exist but are not regular files, and /dev/zero would never reach an end if it were read.
    const std::pair<std::string, std::string> bad[] = {
        {(folder / "missing.json").string(), "No such file or directory"},
        {folder.string(), "not a file"},
        {"/dev/zero", "not a file"},
        {big, "larger than 1048576 bytes"},
    };
    for (const auto& [source, why] : bad) {
        LaunchOptions options = ParseLine({"--remote-config", source});
        try {
            CommandLine::ReadFiles(options);
            ADD_FAILURE() << source << " was read";
        } catch (const LaunchOptionError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "--remote-config: cannot read '" + source + "': " + why);
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(CommandLineTest, HelpListsEveryOptionOnALineOfItsOwn) {
    const std::string help = CommandLine::HelpText();
    for (const char* option : {"--headless",
                               "--autoplay",
                               "--frames N",
                               "--seconds S",
                               "--fixed-dt S",
                               "--seed N",
                               "--level ID",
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
        // The newline and two spaces require the option to start its own line at that indent. The
        // space at the end stops a match inside a longer word: "--seconds S" would otherwise also
        // be found in "--seconds SEC".
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
}

// The options a text names: every word that starts with "--" in the first cell of each row of its
// Markdown tables ("| `--screenshot FILE --at S` | ..." names --screenshot and --at), or at the
// start of each line of the help.
std::set<std::string> OptionWords(const std::string& text, bool tableRows) {
    std::set<std::string> options;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string cell;
        if (tableRows) {
            // Searching backwards from position 0 can match only there, so this is a test for how
            // the line starts. Header and separator rows fail it and are skipped.
            if (line.rfind("| `--", 0) != 0) {
                continue;
            }
            // Drops the leading "| " and stops before the next " | ". In "| `--seed N` | text" the
            // separator is at 12, so 10 characters from position 2 give "`--seed N`". Without a
            // separator the count is huge and substr takes the rest of the line.
            cell = line.substr(2, line.find(" | ", 2) - 2);
        } else {
            if (line.rfind("  --", 0) != 0) {
                continue;
            }
            // Keeps the first word only: in "  --seed N" the next space is at 8, so 6 characters
            // from position 2 give "--seed".
            cell = line.substr(2, line.find(' ', 2) - 2);
        }
        std::istringstream words(cell);
        for (std::string word; words >> word;) {
            // Must come before the prefix test, since the first word of a table cell still carries
            // its backtick: "`--screenshot" would not start with two dashes. Value names such as
            // FILE then fail that test and are dropped.
            std::erase(word, '`');
            if (word.rfind("--", 0) == 0) {
                options.insert(word);
            }
        }
    }
    return options;
}

// The README's table of the command line lists every option the game reads, and no other.
TEST(CommandLineTest, TheReadmeTableListsEveryOptionOfTheHelp) {
    std::ifstream in(std::string(RUSHLINE_SOURCE_DIR) + "/README.md");
    const std::string readme(std::istreambuf_iterator<char>(in), {});
    // A file that could not be opened also reads as an empty string, so this stops the test before
    // it reports every option as missing.
    ASSERT_FALSE(readme.empty());
    const std::set<std::string> inHelp = OptionWords(CommandLine::HelpText(), false);
    const std::set<std::string> inReadme = OptionWords(readme, true);
    // Guards the comparison itself: if the help's layout changed and no options were found in it,
    // the first loop below would pass without checking anything.
    ASSERT_GT(inHelp.size(), 10u);
    // The two loops compare the sets in both directions, so a failure names the exact option and
    // the side that lacks it.
    for (const std::string& option : inHelp) {
        EXPECT_TRUE(inReadme.contains(option)) << option << " is missing from the README's table";
    }
    for (const std::string& option : inReadme) {
        EXPECT_TRUE(inHelp.contains(option)) << option << " is in the README but not in the help";
    }
}

TEST(ContentChecksTest, ReportsEachProblemAndFailsOnlyWhenOneIsFound) {
    // Removes whatever was registered earlier in the process, as the exact output below depends on
    // which checks exist.
    ContentChecks::Clear();
    std::ostringstream none;
    EXPECT_EQ(ContentChecks::Run({}, none), 0);
    EXPECT_EQ(none.str(), "content check: nothing to check\n");

    // Uses the context's assets folder in its message, so the "/a" in the report proves that Run
    // passes the context on.
    ContentChecks::Add("levels", [](const ContentCheckContext& c) {
        return std::vector<std::string>{"Levels/Level3: no finish in " + c.assetsDir.string()};
    });
    // A check that throws is reported as a problem of its own and does not stop the others. The
    // return type is spelled out because a body that only throws would be deduced as void.
    ContentChecks::Add("buffs", [](const ContentCheckContext&) -> std::vector<std::string> {
        throw std::runtime_error("Data/Buffs is missing");
    });
    ContentChecks::Add("windows",
                       [](const ContentCheckContext&) { return std::vector<std::string>{}; });
    std::ostringstream found;
    // The result is 1 although two problems are found: it is a status and not a count.
    EXPECT_EQ(ContentChecks::Run({"/a"}, found), 1);
    // buffs was added after levels but is reported first, so the order is not that of
    // registration. The windows check finds nothing and gets no line, yet counts among the 3
    // checks.
    EXPECT_EQ(found.str(), "content check: buffs: the check failed: Data/Buffs is missing\n"
                           "content check: levels: Levels/Level3: no finish in /a\n"
                           "content check: 2 problems in 3 checks\n");

    // Without this the levels and buffs checks would run again and the next result could not be 0.
    ContentChecks::Clear();
    ContentChecks::Add("windows",
                       [](const ContentCheckContext&) { return std::vector<std::string>{}; });
    std::ostringstream clean;
    EXPECT_EQ(ContentChecks::Run({}, clean), 0);
    // A single check is counted in the singular, unlike the "3 checks" above.
    EXPECT_EQ(clean.str(), "content check: ok (1 check)\n");
    ContentChecks::Clear();
}

} // namespace
