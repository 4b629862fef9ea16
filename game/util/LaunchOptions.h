#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace game {

// What the game was started with: the values of the rushline command line. The executable
// parses the command line once at start (apps/rushline/CommandLine.h) and publishes the values
// through Current(), where the game's layers (services, content checks, autoplay) read what
// concerns them. The values live down here so that every layer may read them while only the
// executable knows the command line.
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
    std::optional<int>
        level; // the level id the game starts at instead of the save's; unset: the save's

    std::filesystem::path dataDir;   // empty: $XDG_DATA_HOME/rushline or ~/.local/share/rushline
    std::filesystem::path assetsDir; // empty: <folder of the executable>/../assets
    std::string scene;               // template run as the scene; empty: "Scenes/Main"
    std::filesystem::path dumpScene; // where the scene is written as JSON when the run ends

    std::string remoteConfig;       // a JSON file or an https:// address; empty: none
    double remoteConfigDelay = 0.0; // seconds before the remote configuration arrives
    // The content of the --remote-config file, read when the game starts (a file that cannot be
    // read is a bad command line); empty for an address, which is fetched when the client starts.
    std::optional<std::string> remoteConfigContent;

    bool offline = false;     // the internet-reachability query reports no network
    bool socialFail = false;  // the social-network client's initialisation fails
    double socialCover = 0.0; // seconds the social-network client covers the game; 0: never

    std::filesystem::path screenshot; // PNG written at screenshotAt seconds; empty: none
    std::optional<double> screenshotAt;

    static constexpr const char* DEFAULT_SCENE = "Scenes/Main";

    static const LaunchOptions& Current(); // the options of this run; defaults before Publish
    static void Publish(LaunchOptions options);
};

} // namespace game
