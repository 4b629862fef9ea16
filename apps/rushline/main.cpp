// The game executable: reads the command line, opens the player's data folder and preference
// store, builds the scene from its template and runs frames until the run is over.

#include "apps/rushline/CommandLine.h"
#include "apps/rushline/ContentChecks.h"
#include "apps/rushline/GameModules.h"
#include "apps/rushline/SceneDump.h"

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/autoplay/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Exit codes of the executable.
constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_FAILED_START = 1;
constexpr int EXIT_BAD_COMMAND_LINE = 2;

// The signal that asked the run to stop (SIGINT, SIGTERM), or 0.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) {
    stopSignal = signal;
}

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// A failed start: one line on standard error (and in the log when it is open), exit code 1.
int FailStart(const std::string& reason) {
    std::cerr << "rushline: " << reason << "\n";
    engine::Log::Error(reason);
    return EXIT_FAILED_START;
}

// The seed of a run that was given none: fixed for headless runs so that they repeat, the time
// otherwise.
std::uint32_t DefaultSeed(bool headless) {
    if (headless) {
        return 0;
    }
    const auto ticks = engine::Clock::Now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

// Whether the run has reached its end: --frames, --seconds of game time, a stop signal or the
// game's own quit request.
struct RunLimits {
    const game::LaunchOptions& options;

    bool Reached(const engine::World& world, std::int64_t frames) const {
        if (stopSignal != 0 || engine::Application::quitRequested()) {
            return true;
        }
        if (options.frames && frames >= *options.frames) {
            return true;
        }
        if (options.seconds) {
            // Game time advances in whole frames: stop at the frame whose end is nearest, so that
            // 2 s at 0.05 s a frame is 40 frames whatever the rounding of the sum.
            const engine::TimeState& time = world.timeState();
            if (time.time + 0.5 * time.deltaTime >= *options.seconds) {
                return true;
            }
        }
        return false;
    }
    bool Endless() const { return !options.frames && !options.seconds; }
};

// Runs frames until the limits are reached. A run without limits keeps real-time pace; in the
// window such a run also advances by the real time each frame took (capped by the world's
// maximum frame time), as a player's game does; a screenshot run keeps the fixed frame time so
// that its frame is the same on every machine.
std::int64_t RunFrames(engine::World& world, const RunLimits& limits, double frameTime) {
    using SteadyClock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(frameTime));
    const bool realTime =
        limits.Endless() && game::WindowOpen() && limits.options.screenshot.empty();
    auto next = SteadyClock::now();
    auto last = next;
    std::int64_t frames = 0;
    while (!limits.Reached(world, frames)) {
        if (realTime && frames > 0) {
            const auto now = SteadyClock::now();
            world.Tick(std::chrono::duration<double>(now - last).count());
            last = now;
        } else {
            world.Step();
            last = SteadyClock::now();
        }
        ++frames;
        if (limits.Endless()) {
            next += period;
            const auto now = SteadyClock::now();
            if (now > next + std::chrono::seconds(1)) {
                next = now; // after a stall, go on at pace instead of catching up in a burst
            }
            // Short naps, so that a stop signal is seen soon even with a long frame time.
            while (stopSignal == 0 && SteadyClock::now() < next) {
                std::this_thread::sleep_until(
                    std::min(next, SteadyClock::now() + std::chrono::milliseconds(20)));
            }
        }
    }
    return frames;
}

// Creates the data folder when missing; empty on success, else the reason.
std::string PrepareDataFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return "cannot create the data folder " + folder.string() + ": " + ec.message();
    }
    if (!fs::is_directory(folder, ec)) {
        return "the data folder " + folder.string() + " is not a folder";
    }
    return {};
}

int Run(const game::LaunchOptions& options) {
    using engine::Log;

    if (!options.screenshot.empty() && options.headless) {
        std::cerr
            << "rushline: --screenshot needs the renderer, which a --headless run does not start\n";
        return EXIT_FAILED_START;
    }

    const fs::path assets =
        options.assetsDir.empty() ? engine::Assets::DefaultRoot() : options.assetsDir;
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) {
        return FailStart("the assets folder " + assets.string() + " is missing");
    }
    engine::Assets::SetRoot(assets);
    // A headless run (tests, tools, autoplay) never starts the desktop's browser.
    engine::UrlOpener::SetLaunchBrowser(!options.headless);
    game::RegisterModules();

    if (options.checkContent) {
        return game::ContentChecks::Run({assets}, std::cout);
    }

    if (!options.dataDir.empty()) {
        engine::Application::SetPersistentDataPath(options.dataDir);
    }
    const fs::path data = engine::Application::persistentDataPath();
    if (std::string reason = PrepareDataFolder(data); !reason.empty()) {
        return FailStart(reason);
    }
    if (!Log::OpenFile(data / "log.txt")) {
        return FailStart("cannot write the log " + (data / "log.txt").string());
    }
    Log::SetStdout(options.logStdout);

    // The window opens before the world; without a display the game goes on headless, unless
    // the run is for a screenshot.
    struct WindowCloser {
        ~WindowCloser() { game::CloseWindow(); }
    } closeWindowLast;
    // A notice is one line of the game's own on standard output, and in the log.
    const auto notice = [&options](const std::string& text) {
        if (!options.logStdout) {
            std::cout << "rushline: " << text << std::endl;
        }
        Log::Info(text);
    };
    if (!options.headless) {
        if (const std::string reason = game::OpenWindow(); !reason.empty()) {
            if (!options.screenshot.empty()) {
                return FailStart("cannot take the screenshot: " + reason);
            }
            notice(reason + "; running headless");
        } else if (const std::string sound = game::OpenSound(); !sound.empty()) {
            notice("no sound device (" + sound + "); sound is off");
        }
    }
    if (!options.screenshot.empty()) {
        game::TakeScreenshotAt(options.screenshot, options.screenshotAt.value_or(0.0));
    }

    const std::uint32_t seed = options.seed ? *options.seed : DefaultSeed(options.headless);
    engine::Random::InitState(seed);
    Log::Info(std::string("Rushline ") + engine::Application::VERSION + ": data folder " +
              data.string() + ", assets " + assets.string() + ", seed " + std::to_string(seed));

    try {
        engine::PlayerPrefs::Open(data);
    } catch (const std::exception& e) {
        return FailStart(e.what());
    }

    int exitCode = EXIT_CLEAN;
    {
        engine::World world;
        world.SetFrameTime(options.fixedDt);
        game::SetUpWorld(world);
        const std::string scene =
            options.scene.empty() ? game::LaunchOptions::DEFAULT_SCENE : options.scene;
        engine::GameObject* root = nullptr;
        try {
            root = engine::Assets::Instantiate(scene);
        } catch (const std::exception& e) {
            exitCode = FailStart("cannot start the scene " + scene + ": " + e.what());
        }
        if (exitCode == EXIT_CLEAN && !root) {
            exitCode = FailStart("cannot start the scene " + scene);
        }
        // A creation hook that failed (the root object's bundle, catalogues or save) leaves a
        // scene that cannot run: that is a failed start, with the hook's reason.
        if (exitCode == EXIT_CLEAN && world.hookErrorCount() > 0) {
            exitCode = FailStart("cannot start the scene " + scene + ": " + world.lastHookError());
        }

        if (exitCode == EXIT_CLEAN) {
            // The bot looks at the scene after everything else each frame and plays through
            // injected input only.
            if (options.autoplay) {
                game::Autoplay::Start(world);
            }
            InstallStopHandlers();
            const RunLimits limits{options};
            Log::Info("scene " + scene + " running" +
                      (limits.Endless() ? " until SIGINT or SIGTERM" : ""));
            const std::int64_t frames = RunFrames(world, limits, options.fixedDt);
            char gameTime[32];
            std::snprintf(gameTime, sizeof gameTime, "%.3f", world.timeState().time);
            Log::Info("ran " + std::to_string(frames) + (frames == 1 ? " frame, " : " frames, ") +
                      gameTime + " s of game time");
            if (stopSignal != 0) {
                Log::Info(std::string("stopped by signal ") +
                          (stopSignal == SIGINT ? "SIGINT" : "SIGTERM"));
            }
            if (!options.screenshot.empty()) {
                if (const std::string problem = game::ScreenshotResult(world); !problem.empty()) {
                    exitCode = FailStart(problem);
                }
            }
            if (!options.dumpScene.empty()) {
                try {
                    game::SceneDump::Write(world, options.dumpScene);
                } catch (const std::exception& e) {
                    exitCode = FailStart(e.what());
                }
            }
        }
        // Quit hooks run first, while every object and the store are still there.
        world.Shutdown();
    }
    engine::PlayerPrefs::Close();
    Log::Info(exitCode == EXIT_CLEAN ? "shut down" : "shut down after a failure");
    Log::CloseFile();
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    game::LaunchOptions options;
    try {
        options = game::CommandLine::Parse(args);
        if (!options.help) {
            game::CommandLine::ReadFiles(options);
        }
    } catch (const game::LaunchOptionError& e) {
        std::cerr << "rushline: " << e.what() << " (see --help)\n";
        return EXIT_BAD_COMMAND_LINE;
    }
    if (options.help) {
        std::cout << game::CommandLine::HelpText();
        return EXIT_CLEAN;
    }
    game::LaunchOptions::Publish(options);
    try {
        return Run(options);
    } catch (const std::exception& e) {
        // Every write to the store was committed when it returned: nothing the player kept is
        // lost by ending here.
        std::cerr << "rushline: " << e.what() << "\n";
        engine::Log::Error(e.what());
        return EXIT_FAILED_START;
    }
}
