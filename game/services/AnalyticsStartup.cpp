/*
 * Brings the analytics client up and holds the loading routine until the remote configuration is
 * ready or the wait runs out. The short overload gathers the launch options and service settings,
 * and the long one does the work.
 */
#include "game/services/AnalyticsStartup.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "game/services/RemoteConfigHandler.h"
#include "game/services/ServiceSettings.h"
#include "game/util/LaunchOptions.h"
#include "game/util/Log.h"

namespace game {

namespace {
const int REMOTE_HANDLER_KEY = 0; // its address names the subscription of ApplyRemoteConfigs
} // namespace

// The path and strings are taken by value because the routine goes on after the caller's arguments
// are gone; analytics and world are references and must outlive it.
engine::Routine AnalyticsStartup::Run(engine::AnalyticsClient& analytics, engine::World& world,
                                      std::filesystem::path dataFolder, std::string remoteSource,
                                      double remoteDelay, double maxWait,
                                      std::optional<std::string> remoteContent) {
    analytics.ConfigureBuild(engine::Application::version());
    analytics.Initialize(dataFolder);
    analytics.StartUploads(world);
    analytics.SetAdImpressionRecording(true);
    engine::RemoteConfig& remote = analytics.remoteConfig();
    // The constant's address is the same in every run, so the earlier handler is found and
    // replaced.
    remote.updated.Remove(&REMOTE_HANDLER_KEY);
    remote.updated.Add(&REMOTE_HANDLER_KEY, [&remote] { ApplyRemoteConfigs(remote); });
    // Started after the subscription, so that a configuration arriving at once still reaches the
    // handler.
    remote.Start(world, std::move(remoteSource), remoteDelay, std::move(remoteContent));

    const double start = engine::Time::time();
    // After a timeout the handler stays subscribed, so a later update is still applied.
    while (!analytics.IsRemoteConfigsReady() && engine::Time::time() - start <= maxWait) {
        co_await engine::NextFrame{};
    }
    Log::Info(std::string("Remote configs ready: ") +
              (analytics.IsRemoteConfigsReady() ? "True" : "False"));
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}

engine::Routine AnalyticsStartup::Run(engine::AnalyticsClient& analytics, engine::World& world) {
    const LaunchOptions& options = LaunchOptions::Current();
    const ServiceSettings settings =
        ServiceSettings::Load(engine::Application::persistentDataPath());
    // This overload is a plain function without co_await, so the endpoint is set during the call,
    // ahead of Initialize and StartUploads.
    analytics.SetEndpoint(settings.AnalyticsEndpoint, settings.AnalyticsKey);
    return Run(analytics, world, engine::Application::persistentDataPath(), options.remoteConfig,
               options.remoteConfigDelay, MAX_WAIT, options.remoteConfigContent);
}

} // namespace game
