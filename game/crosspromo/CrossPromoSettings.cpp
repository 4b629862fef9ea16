/*
 * Builds the settings in three layers, each written over the one before: the application's own
 * values, then the services file, then the environment. A layer that lacks a value leaves the
 * earlier one standing, so Load with no file and no variables returns just what Defaults gives.
 */
#include "game/crosspromo/CrossPromoSettings.h"

#include "engine/assets/JsonText.h"
#include "engine/core/Application.h"
#include "game/services/ServiceSettings.h"
#include "game/util/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace game {

// Leaves the endpoint empty; only Load fills it. The static ConfigController::settings is
// initialised from here, so this can run before main.
CrossPromoSettings CrossPromoSettings::Defaults() {
    CrossPromoSettings settings;
    settings.applicationId = engine::Application::identifier();
    settings.applicationName = engine::Application::displayName();
    settings.android = engine::Application::platform() == "Android";
    return settings;
}

CrossPromoSettings CrossPromoSettings::Load(const std::filesystem::path& dataFolder) {
    CrossPromoSettings settings = Defaults();
    const std::filesystem::path file = dataFolder / ServiceSettings::FILE_NAME;
    // The error_code overload does not throw: a path that cannot be checked counts as no file.
    std::error_code error;
    if (!dataFolder.empty() && std::filesystem::exists(file, error)) {
        // The file holds the service keys too: a fault names the place, never the text.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        const std::optional<nlohmann::json> json = engine::JsonText::TryParse(text.str(), error);
        if (!json || !json->is_object()) {
            Log::Error("The settings file " + file.string() + " could not be read: " +
                       (json ? std::string("not a JSON object") : error));
        } else {
            // Only a string member is taken; a missing member or a number leaves the value alone.
            // An empty string in the file does replace the value, unlike an empty environment
            // variable below.
            const auto read = [&json](const char* member, std::string& value) {
                if (const auto it = json->find(member); it != json->end() && it->is_string()) {
                    value = it->get<std::string>();
                }
            };
            read("CrossPromoEndpoint", settings.endpoint);
            read("ApplicationId", settings.applicationId);
            read("ApplicationName", settings.applicationName);
        }
    }
    const auto fromEnvironment = [](const char* name, std::string& value) {
        if (const char* text = std::getenv(name); text != nullptr && *text != '\0') {
            value = text;
        }
    };
    fromEnvironment(ENDPOINT_ENV, settings.endpoint);
    fromEnvironment(APPLICATION_ID_ENV, settings.applicationId);
    fromEnvironment(APPLICATION_NAME_ENV, settings.applicationName);
    return settings;
}

} // namespace game
