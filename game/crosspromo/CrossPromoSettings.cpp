#include "game/crosspromo/CrossPromoSettings.h"

#include "engine/core/Application.h"
#include "game/services/ServiceSettings.h"
#include "game/util/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace game {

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
    std::error_code error;
    if (!dataFolder.empty() && std::filesystem::exists(file, error)) {
        try {
            std::ifstream in(file);
            const nlohmann::json json = nlohmann::json::parse(in);
            const auto read = [&json](const char* member, std::string& value) {
                if (json.contains(member) && json[member].is_string()) {
                    value = json[member].get<std::string>();
                }
            };
            read("CrossPromoEndpoint", settings.endpoint);
            read("ApplicationId", settings.applicationId);
            read("ApplicationName", settings.applicationName);
        } catch (const std::exception& e) {
            Log::Error("The settings file " + file.string() + " could not be read: " + e.what());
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
