#pragma once

#include <filesystem>

namespace engine {
class AttributionClient;
class SocialClient;
class World;
} // namespace engine

namespace game {

struct LaunchOptions;
struct ServiceSettings;

// The pieces of the game's start-up that concern the outside services, for the root object.
struct ServicesStartup {
    // Hands the command line's service options to the clients: --offline to the reachability
    // query, --social-fail and --social-cover to the social network.
    static void ApplyLaunchOptions(const LaunchOptions& options, engine::SocialClient& social);

    // Opens the clients that keep records in the data folder: the notification service's
    // database, the attribution client's record and the review requests.
    static void OpenClients(const std::filesystem::path& dataFolder);

    // The root object's AttributionConnect: the attribution instance for the settings' key,
    // connected; nullptr (with an error line that does not show the key) without a valid key.
    static engine::AttributionClient* AttributionConnect(const ServiceSettings& settings);

    // Starts the social network: when it is initialised already only an app activation is
    // reported; otherwise it is initialised with the application id of the settings, a callback
    // that logs the outcome (and reports an app activation when it worked) and a visibility
    // callback that logs the state and stops the game's clock (time scale 0) while the network's
    // own screen covers it, and sets it back to 1 when the game is shown again.
    static void StartSocialNetwork(engine::SocialClient& social, engine::World& world,
                                   const ServiceSettings& settings);
};

} // namespace game
