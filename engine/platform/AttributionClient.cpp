/*
 * Keeps one client per key fingerprint in a process-wide registry and writes their calls as JSON
 * lines to one shared file. GetInstance checks the key, hashes it and looks the client up by the
 * hash; Connect and TrackCustomEvent count the call and pass it to Record. SetRecordFolder has to
 * come before the calls that are meant to reach the file, since Record drops a line while no file
 * is open.
 */
#include "engine/platform/AttributionClient.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace engine {

namespace {

struct Registry {
    std::map<std::string, std::unique_ptr<AttributionClient>> byFingerprint;
    std::filesystem::path folder;
    AppendFile file;
};

Registry& Instances() {
    static Registry registry;
    return registry;
}

// FNV-1a of the key, as 8 hex digits: enough to tell keys apart, useless to recover one.
std::string Fingerprint(std::string_view key) {
    std::uint32_t hash = 2166136261u;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Eight hex digits and the terminating zero fill these nine chars exactly.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

} // namespace

bool AttributionClient::IsValidKey(std::string_view apiKey) {
    if (apiKey.size() != KEY_LENGTH) {
        return false;
    }
    for (const char c : apiKey) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

AttributionClient* AttributionClient::GetInstance(std::string_view apiKey) {
    if (!IsValidKey(apiKey)) {
        Log::Error(apiKey.empty()
                       ? "Attribution: no API key is set (AttributionKey)"
                       : "Attribution: the API key (AttributionKey) is not 32 upper-case letters "
                         "and digits");
        return nullptr;
    }
    std::string fingerprint = Fingerprint(apiKey);
    // operator[] adds an empty slot for a new fingerprint and keeps its own copy of the string, so
    // the move below leaves the map key intact.
    auto& slot = Instances().byFingerprint[fingerprint];
    if (!slot) {
        slot = std::make_unique<AttributionClient>(std::move(fingerprint));
    }
    return slot.get();
}

void AttributionClient::SetRecordFolder(const std::filesystem::path& folder) {
    Registry& registry = Instances();
    registry.folder = folder;
    registry.file = folder.empty() ? AppendFile() : AppendFile(folder / FILE_NAME);
    if (!folder.empty() && !registry.file.isOpen()) {
        Log::Error("Attribution: cannot open " + (folder / FILE_NAME).string());
    }
}

void AttributionClient::ResetInstances() {
    // Destroys the clients, so pointers from GetInstance dangle afterwards; the record folder and
    // its open file stay.
    Instances().byFingerprint.clear();
}

AttributionClient::AttributionClient(std::string fingerprint)
    : _fingerprint(std::move(fingerprint)) {}

void AttributionClient::Connect() {
    ++_connects;
    Record("connect", {});
}

void AttributionClient::TrackCustomEvent(std::string_view name,
                                         const std::map<std::string, std::string>& parameters) {
    ++_events;
    std::map<std::string, std::string> fields = parameters;
    // Set after the copy, so a caller's parameter named "event" gives way to the event's name.
    fields["event"] = std::string(name);
    Record("custom_event", fields);
}

void AttributionClient::Record(std::string_view kind,
                               const std::map<std::string, std::string>& fields) {
    AppendFile& file = Instances().file;
    if (!file.isOpen()) {
        return;
    }
    nlohmann::json line{{"time", Clock::Format(Clock::Now())},
                        {"kind", kind},
                        {"instance", _fingerprint},
                        {"fields", fields}};
    // Invalid UTF-8 in a name or parameter is replaced; with the default handler dump would throw.
    if (!file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
        Log::Error("Attribution: cannot write " + file.path().string());
    }
}

} // namespace engine
