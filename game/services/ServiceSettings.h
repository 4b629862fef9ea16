#pragma once

#include <filesystem>
#include <string>

namespace game {

// The values the outside services need that must not live in the code: the attribution API key
// (`AttributionKey`, a secret), the social network's application id, and the analytics
// service's endpoint and key (a secret; no endpoint: events stay in the local file). Each is read
// from an environment variable first, then from the settings file "services.json" in the data
// folder
//   {"AttributionKey": "<32 upper-case letters and digits>", "SocialAppId": "<id>",
//    "AnalyticsEndpoint": "https://...", "AnalyticsKey": "<key>"}
// The game only reads this file. A key is never written to a log line: errors name the file
// and the member, never the value.
struct ServiceSettings {
    static constexpr const char* FILE_NAME = "services.json";
    static constexpr const char* ATTRIBUTION_KEY_ENV = "RUSHLINE_ATTRIBUTION_KEY";
    static constexpr const char* SOCIAL_APP_ID_ENV = "RUSHLINE_SOCIAL_APP_ID";
    static constexpr const char* ANALYTICS_ENDPOINT_ENV = "RUSHLINE_ANALYTICS_ENDPOINT";
    static constexpr const char* ANALYTICS_KEY_ENV = "RUSHLINE_ANALYTICS_KEY";

    std::string AttributionKey; // empty when none is set
    std::string SocialAppId;    // empty when none is set
    std::string AnalyticsEndpoint;
    std::string AnalyticsKey;

    // Reads the environment and the data folder's settings file (missing is fine; unreadable
    // or malformed is an error line naming the file).
    static ServiceSettings Load(const std::filesystem::path& dataFolder);
};

} // namespace game
