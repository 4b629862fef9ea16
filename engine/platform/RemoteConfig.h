#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class World;

// Remote configuration values: a JSON object of strings that arrives from a file or an https
// address, possibly late (a delay in unscaled game time) or never. Values are read as strings
// with a default; `updated` is raised on the main thread each time values arrive.
class RemoteConfig {
public:
    RemoteConfig();
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Fetches from source (a file path, or an https:// address; http:// only on the loopback)
    // and delivers delaySeconds of unscaled time after the call, through a routine on world.
    // Given its content (a file the command line read at start), the source is not read again:
    // the content is delivered after the delay as if it had just been read. An empty source
    // delivers nothing: the values never become ready.
    void Start(World& world, std::string source, double delaySeconds,
               std::optional<std::string> content = std::nullopt);
    // Takes values at once, as if they had just arrived (tests, and sources read elsewhere).
    void Deliver(std::string_view json, std::string_view source);

    bool isReady() const { return _ready; }
    std::string GetValueAsString(std::string_view key, std::string_view defaultValue) const;
    std::string ContentAsString() const; // the whole content as JSON text; "{}" before any
    const std::map<std::string, std::string, std::less<>>& values() const { return _values; }

    Event<> updated; // values arrived

private:
    Routine Fetch(std::string source, double delaySeconds, std::optional<std::string> content,
                  std::shared_ptr<bool> alive);

    bool _ready = false;
    std::map<std::string, std::string, std::less<>> _values;
    std::shared_ptr<bool> _alive; // the routine checks it: the config may go before the world
};

// The address or path as it may appear in a log line: without a query or credentials, which
// may carry a key.
std::string SourceForLog(std::string_view source);

} // namespace engine
