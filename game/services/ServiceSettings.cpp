/*
 * Builds the service settings in two layers: the string members of the JSON file first, then the
 * environment variables written over them, so that the environment wins. A source that is missing
 * or faulty leaves the field as it was, and Load still returns a struct, with empty strings where
 * nothing was set.
 */
#include "game/services/ServiceSettings.h"

#include "engine/assets/JsonText.h"
#include "game/util/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace game {

namespace {

// Takes a string member of the file's object; a member of another kind is reported by name.
void ReadMember(const nlohmann::json& object, const char* name, const std::string& where,
                std::string& into) {
    // An absent member leaves `into` untouched and is not reported, as each setting is optional.
    const auto it = object.find(name);
    if (it == object.end()) {
        return;
    }
    if (it->is_string()) {
        into = it->get<std::string>();
    } else {
        Log::Error(where + ": \"" + name + "\" is not a string");
    }
}

} // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& dataFolder) {
    ServiceSettings settings;
    const std::filesystem::path file = dataFolder / FILE_NAME;
    // With an error code the existence query does not throw; a query that fails returns false and
    // is treated like a missing file.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        // Parsing is tried only on a good stream. A file that could not be opened leaves both
        // `parsed` and `error` empty and gets its own message below.
        const std::optional<nlohmann::json> parsed =
            in ? engine::JsonText::TryParse(text.str(), error) : std::nullopt;
        if (!in) {
            Log::Error(file.string() + ": cannot be read");
        } else if (!parsed || !parsed->is_object()) {
            // Valid JSON of another kind, such as an array, ends here too; when the parser left no
            // error text the brackets are dropped.
            Log::Error(file.string() + ": not a JSON object of settings" +
                       (error.empty() ? "" : " (" + error + ")"));
        } else {
            ReadMember(*parsed, "AttributionKey", file.string(), settings.AttributionKey);
            ReadMember(*parsed, "SocialAppId", file.string(), settings.SocialAppId);
            ReadMember(*parsed, "AnalyticsEndpoint", file.string(), settings.AnalyticsEndpoint);
            ReadMember(*parsed, "AnalyticsKey", file.string(), settings.AnalyticsKey);
        }
    }
    // The test of the first character makes a variable that is set but empty count as unset, so it
    // cannot blank a value taken from the file. The three below work alike.
    if (const char* key = std::getenv(ATTRIBUTION_KEY_ENV); key && *key) {
        settings.AttributionKey = key;
    }
    if (const char* id = std::getenv(SOCIAL_APP_ID_ENV); id && *id) {
        settings.SocialAppId = id;
    }
    if (const char* endpoint = std::getenv(ANALYTICS_ENDPOINT_ENV); endpoint && *endpoint) {
        settings.AnalyticsEndpoint = endpoint;
    }
    if (const char* key = std::getenv(ANALYTICS_KEY_ENV); key && *key) {
        settings.AnalyticsKey = key;
    }
    return settings;
}

} // namespace game
