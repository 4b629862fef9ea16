#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Facts about the running game, and the request to end it.
class Application {
public:
    static constexpr const char* VERSION = "0.1.0";
    static constexpr const char* IDENTIFIER = "com.rushline.game";
    static constexpr const char* DISPLAY_NAME = "Rushline";
    static constexpr const char* PLATFORM = "Linux";

    static std::string version() { return VERSION; }
    static std::string identifier() { return IDENTIFIER; }
    static std::string displayName() { return DISPLAY_NAME; }
    static std::string platform() { return PLATFORM; }

    // The folder of the player's data (prefs.db, log.txt, analytics): --data-dir, else
    // $XDG_DATA_HOME/rushline, else ~/.local/share/rushline.
    static std::filesystem::path persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path folder); // empty: back to default

    // Asks the executable's loop to end the run after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest(); // for tests that run several worlds
    // True from the start of World::Shutdown: the quit hooks and the teardown are running.
    static bool isQuitting();
    static void SetQuitting(bool quitting);
};

} // namespace engine
