/*
 * Checks a link's scheme and characters, notes it in a process-wide list and then, unless
 * launching is switched off, passes it to SDL. The list and the switch live in one static that the
 * calls share.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

struct OpenerState {
    bool launch = true;
    std::vector<std::string> opened;
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

bool IsWebAddress(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const bool web = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    return web && std::none_of(url.begin(), url.end(),
                               [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; });
}

} // namespace

bool UrlOpener::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Error("Cannot open a link that is not a web address");
        return false;
    }
    OpenerState& state = State();
    // Noted before the launch, so an address SDL fails to open is listed too.
    state.opened.emplace_back(url);
    if (!state.launch) {
        return true;
    }
    // SDL needs a terminated string, which a string_view does not promise.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        Log::Error(std::string("Cannot open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

void UrlOpener::SetLaunchBrowser(bool launch) {
    State().launch = launch;
}

const std::vector<std::string>& UrlOpener::opened() {
    return State().opened;
}

void UrlOpener::Clear() {
    State().opened.clear();
}

} // namespace engine
