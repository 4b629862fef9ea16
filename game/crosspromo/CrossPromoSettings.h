#pragma once

#include <filesystem>
#include <string>

namespace game {

// Where the cross-promotion list comes from and who is asking: the endpoint, and the
// application's own identifier and display name (a game never promotes itself, and an
// identifier ending in ".cn" selects the Chinese market's promotions). Read from the environment
// (RUSHLINE_CROSS_PROMO_ENDPOINT, RUSHLINE_APPLICATION_ID, RUSHLINE_APPLICATION_NAME), then from
// "services.json" in the data folder ("CrossPromoEndpoint", "ApplicationId", "ApplicationName");
// the identifier and name default to the application's own. No endpoint: no list is fetched.
struct CrossPromoSettings {
    static constexpr const char* ENDPOINT_ENV = "RUSHLINE_CROSS_PROMO_ENDPOINT";
    static constexpr const char* APPLICATION_ID_ENV = "RUSHLINE_APPLICATION_ID";
    static constexpr const char* APPLICATION_NAME_ENV = "RUSHLINE_APPLICATION_NAME";

    std::string endpoint;
    std::string applicationId;
    std::string applicationName;
    bool android = false; // which store link the platform uses

    static CrossPromoSettings Defaults();
    // A malformed settings file is an error line naming it; the defaults stay.
    static CrossPromoSettings Load(const std::filesystem::path& dataFolder);
};

} // namespace game
