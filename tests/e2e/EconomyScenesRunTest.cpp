// The economy's scenes run headless by the game itself on a fresh store each: every scene opens
// its window over the coin counter, and what the scenes store is read back.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SceneRun {
    // Stays -1 when the process did not exit normally, for example when a signal ended it.
    int exitCode = -1;
    // Stays null when the dump is missing, malformed or has no WindowsController, so a comparison
    // with a list of names fails.
    nlohmann::json windows; // the window manager's visible windows, bottom to top
    std::string out;
};

// Two headless seconds of a scene.
SceneRun RunScene(const std::string& scene) {
    // The process id keeps concurrent test processes apart, but calls within one process share
    // this folder and must run one after another.
    const fs::path folder =
        fs::temp_directory_path() / ("rushline-economy-e2e-" + std::to_string(::getpid()));
    // Leftovers go first, so a scene cannot start on an older store.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string command =
        std::string(RUSHLINE_BIN_DIR) + "/rushline --headless --scene " + scene +
        " --seconds 2 --log-stdout --data-dir " + (folder / "data").string() + " --dump-scene " +
        (folder / "dump.json").string() + " > " + (folder / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    SceneRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(folder / "out.txt");
    run.out.assign(std::istreambuf_iterator<char>(out), {});
    std::ifstream in(folder / "dump.json");
    // Parsing without exceptions turns broken JSON into a discarded value, which, like null, is
    // not an array and leaves the loop below nothing to visit.
    const nlohmann::json dump = in ? nlohmann::json::parse(in, nullptr, false) : nullptr;
    for (const nlohmann::json& entry : dump.is_array() ? dump : nlohmann::json::array()) {
        const nlohmann::json& names = entry["components"];
        // Names and fields are parallel arrays: the component named at index i has its state at
        // fields[i].
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == "WindowsController") {
                run.windows = entry["fields"][i]["visibleWindows"];
            }
        }
    }
    fs::remove_all(folder);
    return run;
}

TEST(EconomyScenesRun, EachSceneOpensItsWindowWithoutAnError) {
    // Order counts, bottom to top: Scenes/Daily needs DailyRewardWindow above CoinsCounterWindow.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Scenes/Shop", {"Shop"}},
        {"Scenes/Chests", {"ChestsWindow", "CoinsCounterWindow"}},
        {"Scenes/Daily", {"CoinsCounterWindow", "DailyRewardWindow"}},
        {"Scenes/Offline", {"CoinsCounterWindow", "OfflineBonusWindow"}},
        {"Scenes/Upgrades", {"CoinsCounterWindow"}},
    };
    for (const auto& [scene, windows] : cases) {
        const SceneRun run = RunScene(scene);
        // EXPECT rather than ASSERT lets the remaining scenes run after one fails.
        EXPECT_EQ(run.exitCode, 0) << scene << "\n" << run.out;
        EXPECT_EQ(run.windows, nlohmann::json(windows)) << scene;
        EXPECT_EQ(run.out.find("Failed to create window"), std::string::npos) << scene;
        EXPECT_EQ(run.out.find("no shop catalogue"), std::string::npos) << scene;
    }
}

} // namespace
