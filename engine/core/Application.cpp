/*
 * Keeps one process-wide record behind the static functions: the data folder override and two
 * independent quit flags. Quit only raises a request that callers poll through quitRequested, and
 * it stays raised until cleared; the quitting flag changes only through SetQuitting.
 */
#include "engine/core/Application.h"

#include <cstdlib>

namespace engine {

namespace {

struct ApplicationState {
    std::filesystem::path dataFolder; // empty: the default
    bool quitRequested = false;
    bool quitting = false;
};

// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

} // namespace

std::filesystem::path Application::persistentDataPath() {
    const ApplicationState& state = State();
    if (!state.dataFolder.empty()) {
        return state.dataFolder;
    }
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "rushline";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "rushline";
    }
    return std::filesystem::current_path() / "rushline-data";
}

void Application::SetPersistentDataPath(std::filesystem::path folder) {
    State().dataFolder = std::move(folder);
}

void Application::Quit() {
    State().quitRequested = true;
}
bool Application::quitRequested() {
    return State().quitRequested;
}
void Application::ClearQuitRequest() {
    State().quitRequested = false;
}
bool Application::isQuitting() {
    return State().quitting;
}
void Application::SetQuitting(bool quitting) {
    State().quitting = quitting;
}

} // namespace engine
