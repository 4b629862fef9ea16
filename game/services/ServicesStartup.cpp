/*
 * Connects the outside-service clients to the game's start through independent static steps that
 * keep no state here: what they set lives in the clients. The launch options go to the same social
 * client that StartSocialNetwork initialises, so they are to be applied before it.
 */
#include "game/services/ServicesStartup.h"

#include "engine/core/Time.h"
#include "engine/platform/AttributionClient.h"
#include "engine/platform/LocalNotificationClient.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/ReviewClient.h"
#include "engine/platform/SocialClient.h"
#include "game/services/ServiceSettings.h"
#include "game/util/LaunchOptions.h"
#include "game/util/Log.h"

namespace game {

void ServicesStartup::ApplyLaunchOptions(const LaunchOptions& options,
                                         engine::SocialClient& social) {
    engine::Reachability::SetForcedOffline(options.offline);
    social.SetFailInit(options.socialFail);
    social.SetCoverSeconds(options.socialCover);
}

void ServicesStartup::OpenClients(const std::filesystem::path& dataFolder) {
    // The client is handed over as a unique_ptr, so its ownership leaves this function.
    engine::LocalNotificationClient::Use(
        std::make_unique<engine::LocalNotificationClient>(dataFolder));
    engine::AttributionClient::SetRecordFolder(dataFolder);
    engine::ReviewClient::SetRecordFolder(dataFolder);
}

engine::AttributionClient* ServicesStartup::AttributionConnect(const ServiceSettings& settings) {
    engine::AttributionClient* client =
        engine::AttributionClient::GetInstance(settings.AttributionKey);
    // Without a valid key there is no client; the null goes on to the caller, who must test for
    // it.
    if (client) {
        client->Connect();
    }
    return client;
}

void ServicesStartup::StartSocialNetwork(engine::SocialClient& social, engine::World& world,
                                         const ServiceSettings& settings) {
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // Init takes no application id, so the id has to be on the client before the call.
    social.SetAppId(settings.SocialAppId);
    // The first callback copies this pointer, so it can run after this function has returned,
    // provided the social client still exists then.
    engine::SocialClient* client = &social;
    social.Init(
        world,
        [client] {
            // The callback runs after a failed start as well, so the outcome is asked of the
            // client before an activation is reported.
            if (!client->IsInitialized()) {
                Log::Error("Social network: failed to initialize: " + client->failure());
                return;
            }
            client->ActivateApp();
            Log::Info("Social network: initialized");
        },
        [](bool gameShown) {
            Log::Info(std::string("Social network: game is ") + (gameShown ? "shown" : "hidden"));
            engine::Time::SetTimeScale(gameShown ? 1.0f : 0.0f);
        });
}

} // namespace game
