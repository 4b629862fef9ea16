// Arbitrary bytes as services.json, through the two readers of the file: the service settings
// (keys and ids) and the cross-promotion settings. Neither may fail, and no key the file holds
// may ever reach a log line, whatever else is wrong with the file.

#include "engine/core/Log.h"
#include "game/crosspromo/CrossPromoSettings.h"
#include "game/services/ServiceSettings.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
std::vector<std::string> lines;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStdout(false);
    engine::Log::SetListener(
        [](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    for (const char* name :
         {game::ServiceSettings::ATTRIBUTION_KEY_ENV, game::ServiceSettings::SOCIAL_APP_ID_ENV,
          game::ServiceSettings::ANALYTICS_ENDPOINT_ENV, game::ServiceSettings::ANALYTICS_KEY_ENV,
          game::CrossPromoSettings::ENDPOINT_ENV, game::CrossPromoSettings::APPLICATION_ID_ENV,
          game::CrossPromoSettings::APPLICATION_NAME_ENV}) {
        ::unsetenv(name);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::path("/dev/shm").append("rushline-services-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / game::ServiceSettings::FILE_NAME, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    lines.clear();
    const game::ServiceSettings settings = game::ServiceSettings::Load(folder);
    game::CrossPromoSettings::Load(folder);

    // The keys as the file writes them, wherever it does; short ones would match by chance.
    std::vector<std::string> keys = {settings.AttributionKey, settings.AnalyticsKey};
    const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_object()) {
        for (const char* member : {"AttributionKey", "AnalyticsKey"}) {
            if (json.contains(member) && json[member].is_string()) {
                keys.push_back(json[member].get<std::string>());
            }
        }
    }
    for (const std::string& key : keys) {
        if (key.size() < 8) {
            continue;
        }
        for (std::string line : lines) {
            // The file's own path is named, and is not the key.
            for (std::size_t at; (at = line.find(folder.string())) != std::string::npos;) {
                line.erase(at, folder.string().size());
            }
            if (line.find(key) != std::string::npos) {
                std::abort();
            }
        }
    }
    engine::Log::ClearHistory();
    return 0;
}
