#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// A command line the game cannot run with; the message is the reason, naming the option.
class LaunchOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the game was started with: the command line of the rushline executable, parsed. The
// executable parses it once at start and publishes it through Current(), where later layers
// (services, content checks, autoplay) read what concerns them.
struct LaunchOptions {
    bool headless = false;     // no window, no GPU, no sound
    bool autoplay = false;     // the game plays itself (input injection)
    bool checkContent = false; // run the registered content checks and exit
    bool logStdout = false;    // log lines also go to standard output
    bool help = false;         // print the options and exit

    std::optional<std::int64_t> frames; // headless: stop after this many frames
    std::optional<double> seconds;      // headless: stop when game (scaled) time reaches this
    double fixedDt = 1.0 / 60.0;        // headless frame time, seconds of unscaled time
    std::optional<std::uint32_t> seed;  // the random generator's seed; unset: the mode's default

    std::filesystem::path dataDir;   // empty: $XDG_DATA_HOME/rushline or ~/.local/share/rushline
    std::filesystem::path assetsDir; // empty: <folder of the executable>/../assets
    std::string scene;               // template run as the scene; empty: "Scenes/Main"
    std::filesystem::path dumpScene; // where the scene is written as JSON when the run ends

    std::string remoteConfig;       // a JSON file or an https:// address; empty: none
    double remoteConfigDelay = 0.0; // seconds before the remote configuration arrives

    bool offline = false;     // the internet-reachability query reports no network
    bool socialFail = false;  // the social-network client's initialisation fails
    double socialCover = 0.0; // seconds the social-network client covers the game; 0: never

    std::filesystem::path screenshot; // PNG written at screenshotAt seconds; empty: none
    std::optional<double> screenshotAt;

    static constexpr const char* DEFAULT_SCENE = "Scenes/Main";

    // Parses the arguments after the program name; throws LaunchOptionError.
    static LaunchOptions Parse(std::span<const std::string_view> args);
    static std::string HelpText(); // one line per option

    static const LaunchOptions& Current(); // the options of this run; defaults before Publish
    static void Publish(LaunchOptions options);
};

} // namespace game
