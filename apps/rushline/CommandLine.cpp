/*
 * Turns command-line arguments into a LaunchOptions value, driven by one table that also yields
 * the help text. Parse looks each argument up in the table, settles its value by the option's kind
 * and passes both to Apply, which converts the value and stores it in the field chosen by the
 * option's name. ReadFiles is a separate step on the parsed result and loads a local remote
 * configuration file into it. Faults in the arguments or that file are thrown as
 * LaunchOptionError.
 */
#include "apps/rushline/CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <vector>

namespace game {

namespace {

// Parse tells apart only Flag, which takes no value, and Path and Text, whose value must not be
// empty. Number formats and ranges are chosen by name in Apply, so changing a row's kind between
// numeric kinds does not change how its value is read.
enum class Kind { Flag, Count, Seed, Level, Seconds, Duration, Path, Text };

// A new row also needs a branch in Apply; without one the option is accepted and listed in the
// help but has no effect.
struct OptionInfo {
    const char* name;
    Kind kind;
    // Parse also quotes it when the value is missing, as in "--frames needs a value (N)".
    const char* value; // how the value reads in the help; empty for a flag
    const char* help;
};

// Every option, in the order the help lists them.
constexpr OptionInfo OPTIONS[] = {
    {"--headless", Kind::Flag, "", "run without a window, GPU or sound"},
    {"--autoplay", Kind::Flag, "", "let the game play itself"},
    {"--frames", Kind::Count, "N", "headless: stop after N frames"},
    {"--seconds", Kind::Seconds, "S", "headless: stop when S seconds of game time have passed"},
    {"--fixed-dt", Kind::Duration, "S", "headless frame time in seconds (default 1/60)"},
    {"--seed", Kind::Seed, "N",
     "seed of the random generator (default 0 headless, the time otherwise)"},
    {"--level", Kind::Level, "ID",
     "start at the level ID instead of the save's (the save changes only if it is won)"},
    {"--data-dir", Kind::Path, "DIR", "the player's data folder (default $XDG_DATA_HOME/rushline)"},
    {"--assets", Kind::Path, "DIR", "the asset root (default <bin>/../assets)"},
    {"--scene", Kind::Text, "PATH", "run the template PATH as the scene (default Scenes/Main)"},
    {"--dump-scene", Kind::Path, "FILE", "write every object of the scene as JSON at the end"},
    {"--remote-config", Kind::Text, "FILE|URL",
     "remote configuration: a JSON object of strings, from a file or an https address"},
    {"--remote-config-delay", Kind::Seconds, "S", "deliver the remote configuration S s late"},
    {"--offline", Kind::Flag, "", "report no internet connection to the game"},
    {"--social-fail", Kind::Flag, "", "make the social network's initialisation fail"},
    {"--social-cover", Kind::Seconds, "S",
     "the social network covers the game with its own screen for S seconds after start"},
    {"--check-content", Kind::Flag, "", "check the game's content and exit"},
    {"--screenshot", Kind::Path, "FILE", "write the frame at --at as a PNG (needs the renderer)"},
    {"--at", Kind::Seconds, "S", "game time of the --screenshot frame"},
    {"--log-stdout", Kind::Flag, "", "also write the log to standard output"},
    {"--help", Kind::Flag, "", "print this list and exit"},
};

// Matches the whole name, case included, so "--frame" does not find "--frames". The result points
// into the static table and stays valid; null means no such option.
const OptionInfo* Find(std::string_view name) {
    for (const OptionInfo& option : OPTIONS) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// Builds the error for the caller to throw, for example "--level: '0' is not a level id (a whole
// number from 1)".
LaunchOptionError Bad(std::string_view option, std::string_view value, std::string_view what) {
    return LaunchOptionError(std::string(option) + ": '" + std::string(value) + "' is not " +
                             std::string(what));
}

// A whole number in [min, max], written in decimal with nothing around it.
template <class T>
T ParseWhole(std::string_view option, std::string_view text, T min, std::string_view what) {
    T value{};
    // from_chars skips no leading space, takes no plus sign and reports a number too large for T
    // through ec, so 4294967296 fails as a --seed.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test catches trailing text: "12abc" converts to 12 but stops at the "a".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min) {
        throw Bad(option, text, what);
    }
    return value;
}

// A finite decimal number of seconds; zero allowed only when allowZero.
double ParseSeconds(std::string_view option, std::string_view text, bool allowZero) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    const char* what =
        allowZero ? "a number of seconds (0 or more)" : "a number of seconds greater than 0";
    // from_chars also reads "inf" and "nan". NaN compares false with everything, so the range
    // tests alone would let it through.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < 0.0 || (!allowZero && value == 0.0)) {
        throw Bad(option, text, what);
    }
    return value;
}

void Apply(LaunchOptions& o, const OptionInfo& option, std::string_view value) {
    const std::string_view name = option.name;
    if (name == "--headless") {
        o.headless = true;
    } else if (name == "--autoplay") {
        o.autoplay = true;
    } else if (name == "--check-content") {
        o.checkContent = true;
    } else if (name == "--offline") {
        o.offline = true;
    } else if (name == "--social-fail") {
        o.socialFail = true;
    } else if (name == "--social-cover") {
        o.socialCover = ParseSeconds(name, value, true);
    } else if (name == "--log-stdout") {
        o.logStdout = true;
    } else if (name == "--help") {
        // Parsing goes on after this, so "--help --bogus" still throws for the unknown option.
        o.help = true;
    } else if (name == "--frames") {
        o.frames = ParseWhole<std::int64_t>(name, value, 0, "a whole number of frames (0 or more)");
    } else if (name == "--seed") {
        // The upper bound comes from the 32-bit type, not from a comparison.
        o.seed = ParseWhole<std::uint32_t>(name, value, 0, "a whole number from 0 to 4294967295");
    } else if (name == "--level") {
        o.level = ParseWhole<int>(name, value, 1, "a level id (a whole number from 1)");
    } else if (name == "--seconds") {
        o.seconds = ParseSeconds(name, value, true);
    } else if (name == "--fixed-dt") {
        // The one time value that must be above zero: "--fixed-dt 0" is refused where "--seconds
        // 0" is accepted.
        o.fixedDt = ParseSeconds(name, value, false);
    } else if (name == "--remote-config-delay") {
        o.remoteConfigDelay = ParseSeconds(name, value, true);
    } else if (name == "--at") {
        o.screenshotAt = ParseSeconds(name, value, true);
    } else if (name == "--data-dir") {
        o.dataDir = std::string(value);
    } else if (name == "--assets") {
        o.assetsDir = std::string(value);
    } else if (name == "--scene") {
        o.scene = std::string(value);
    } else if (name == "--dump-scene") {
        o.dumpScene = std::string(value);
    } else if (name == "--remote-config") {
        o.remoteConfig = std::string(value);
    } else if (name == "--screenshot") {
        o.screenshot = std::string(value);
    }
}

} // namespace

// Reads "--name value" and "--name=value"; a later option overrides an earlier one.
LaunchOptions CommandLine::Parse(std::span<const std::string_view> args) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Being optional keeps "--scene=" (a value that is empty) apart from "--scene" (no value
        // yet), and lets "--offline=" be refused.
        std::optional<std::string_view> inlineValue;
        // Splits at the first "=", so "--scene=a=b" gives the value "a=b". An argument without the
        // leading dashes is left whole for the error message.
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            inlineValue = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        const OptionInfo* option = Find(arg);
        if (!option) {
            if (arg.starts_with("-")) {
                throw LaunchOptionError("unknown option " + std::string(arg));
            }
            throw LaunchOptionError("unexpected argument '" + std::string(arg) + "'");
        }
        std::string_view value;
        if (option->kind == Kind::Flag) {
            if (inlineValue) {
                throw LaunchOptionError(std::string(arg) + " takes no value");
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // Consumes the next argument. One starting with "--" is taken as an option instead, so
            // such a value needs the "=" form; "-5" does get through and is left to the number
            // parser to refuse.
            value = args[++i];
        } else {
            throw LaunchOptionError(std::string(arg) + " needs a value (" + option->value + ")");
        }
        // Numeric kinds need no test here, as their parsers reject empty text.
        if ((option->kind == Kind::Path || option->kind == Kind::Text) && value.empty()) {
            throw LaunchOptionError(std::string(arg) + " needs a value (" + option->value + ")");
        }
        Apply(options, *option, value);
    }
    // Checked after the loop so that the pair may come in either order.
    if (options.screenshotAt && options.screenshot.empty()) {
        throw LaunchOptionError("--at needs --screenshot FILE");
    }
    if (!options.screenshot.empty() && !options.screenshotAt) {
        throw LaunchOptionError("--screenshot needs --at S");
    }
    return options;
}

// Only a plain file is read: a FIFO or a device given by mistake would hold the start or never
// end, and the configuration is a small object of strings.
void CommandLine::ReadFiles(LaunchOptions& options) {
    const std::string& source = options.remoteConfig;
    if (source.empty() || source.find("://") != std::string::npos) {
        return;
    }
    const auto bad = [&source](const std::string& why) {
        return LaunchOptionError("--remote-config: cannot read '" + source + "': " + why);
    };
    std::error_code ec;
    // Follows symbolic links, so a link is judged by its target.
    const std::filesystem::file_status status = std::filesystem::status(source, ec);
    if (ec || !std::filesystem::exists(status)) {
        throw bad(ec ? ec.message() : "no such file");
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw bad("not a file");
    }
    // Measured before reading, so an oversized file is not loaded; exactly 1048576 bytes still
    // passes.
    const std::uintmax_t size = std::filesystem::file_size(source, ec);
    if (ec || size > MAX_REMOTE_CONFIG_BYTES) {
        throw bad(ec ? ec.message()
                     : "larger than " + std::to_string(MAX_REMOTE_CONFIG_BYTES) + " bytes");
    }
    std::ifstream in(source, std::ios::binary);
    std::ostringstream content;
    if (in) {
        // With an empty file this sets the fail state on content, not on in, so the test below
        // still accepts it as empty content.
        content << in.rdbuf();
    }
    if (!in || in.bad()) {
        // EIO stands in when errno is 0, whose text would describe a success.
        throw bad(std::strerror(errno != 0 ? errno : EIO));
    }
    options.remoteConfigContent = content.str();
}

// The usage line and one line per option.
std::string CommandLine::HelpText() {
    std::string text = "usage: rushline [options]\n";
    for (const OptionInfo& option : OPTIONS) {
        std::string left = std::string("  ") + option.name;
        // A flag's value is an empty string, not null, so reading its first character is valid.
        if (*option.value) {
            left += std::string(" ") + option.value;
        }
        // Pads the left column to 32 characters: "  --frames N" is 12 long and gets 20 spaces.
        // Longer entries get two spaces so that the help text never touches them.
        if (left.size() < 32) {
            left.resize(32, ' ');
        } else {
            left += "  ";
        }
        text += left + option.help + "\n";
    }
    return text;
}

} // namespace game
