/*
 * Obtains a JSON object from a web address, a file or text already at hand and merges its string
 * members into a map that callers read with defaults. Start hands Fetch to the world's scheduler;
 * Fetch gets the text, waits out the delay and calls Deliver, which fills the map, sets the ready
 * flag and only then raises updated. The routine can outlive the object, so both share the _alive
 * flag, and Fetch tests it after waiting, before it calls Deliver.
 */
#include "engine/platform/RemoteConfig.h"

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/WebRequest.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {

RemoteConfig::RemoteConfig() : _alive(std::make_shared<bool>(true)) {}

// The routine holds its own reference to the flag, so it can still read it once this object is
// gone.
RemoteConfig::~RemoteConfig() {
    *_alive = false;
}

std::string SourceForLog(std::string_view source) {
    std::string_view shown = source.substr(0, source.find_first_of("?#"));
    if (const auto scheme = shown.find("://"); scheme != shown.npos) {
        // For the scheme "https" the separator is at 5 and the host part starts at 8. An @ ends
        // the credentials only when it comes before the first slash; after that it belongs to the
        // path and is kept.
        const auto hostStart = scheme + 3;
        const auto at = shown.find('@', hostStart);
        const auto slash = shown.find('/', hostStart);
        if (at != shown.npos && (slash == shown.npos || at < slash)) {
            return std::string(shown.substr(0, hostStart)) + std::string(shown.substr(at + 1));
        }
    }
    return std::string(shown);
}

void RemoteConfig::Start(World& world, std::string source, double delaySeconds,
                         std::optional<std::string> content) {
    if (source.empty()) {
        return;
    }
    world.scheduler().Start(nullptr,
                            Fetch(std::move(source), delaySeconds, std::move(content), _alive));
}

// Reads the source (unless its content is given), waits out what is left of the delay, then
// delivers; a source that cannot be read is an error line and the values stay as they were.
Routine RemoteConfig::Fetch(std::string source, double delaySeconds,
                            std::optional<std::string> content, std::shared_ptr<bool> alive) {
    const double start = Time::unscaledTime();
    std::string text;
    std::string error;
    if (content) {
        text = std::move(*content);
    } else if (source.find("://") != std::string::npos) {
        WebRequest request = WebRequest::Get(source);
        request.SetTimeout(10.0);
        request.Send();
        co_await request.Wait();
        if (!*alive) {
            co_return;
        }
        if (request.result() == WebRequest::Result::Success) {
            text = request.text();
        } else {
            error = request.error();
        }
    } else {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            error = "the file cannot be opened";
        } else {
            std::ostringstream content;
            content << in.rdbuf();
            text = content.str();
        }
    }
    // Time spent fetching counts towards the delay: with a delay of 5 and a request that takes 2,
    // the wait is 3; a request that takes 7 leaves -2 and there is no wait.
    const double left = delaySeconds - (Time::unscaledTime() - start);
    if (left > 0) {
        co_await RealSeconds{left};
    }
    if (!*alive) {
        co_return;
    }
    if (!error.empty()) {
        Log::Error("Remote configuration " + SourceForLog(source) + ": " + error);
        co_return;
    }
    Deliver(text, source);
}

// Keeps every string member; a member of another kind is named in an error line and skipped.
// Text that is not a JSON object changes nothing.
void RemoteConfig::Deliver(std::string_view json, std::string_view source) {
    const std::string where = "Remote configuration " + SourceForLog(source);
    std::string error;
    const std::optional<nlohmann::json> parsed = JsonText::TryParse(json, error);
    if (!parsed || !parsed->is_object()) {
        Log::Error(where + ": not a JSON object of strings" +
                   (error.empty() ? "" : " (" + error + ")"));
        return;
    }
    for (const auto& [key, value] : parsed->items()) {
        if (value.is_string()) {
            // A key that is absent from the new text keeps its earlier value.
            _values[key] = value.get<std::string>();
        } else {
            Log::Error(where + ": \"" + key + "\" is not a string");
        }
    }
    // An object without a single string member also gets here, so ready means that an object
    // arrived, not that there are values.
    _ready = true;
    updated.Invoke();
}

std::string RemoteConfig::GetValueAsString(std::string_view key,
                                           std::string_view defaultValue) const {
    const auto it = _values.find(key);
    return it != _values.end() ? it->second : std::string(defaultValue);
}

std::string RemoteConfig::ContentAsString() const {
    // Starts as an object because a default json value is null and would print as "null" when
    // there are no values.
    nlohmann::json content = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        content[key] = value;
    }
    return content.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine
