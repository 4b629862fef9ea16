#pragma once

#include "engine/core/Routine.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class AnalyticsClient;
class World;
} // namespace engine

namespace game {

// The analytics start-up that the loading routine waits on: sets the build string to the
// application version, initialises the client in the data folder, asks for the advertising
// impressions to be recorded, starts posting queued events when an endpoint is set, subscribes
// ApplyRemoteConfigs to the remote-configuration event (once, however often this runs), starts
// fetching the remote configuration (--remote-config, late by --remote-config-delay), then waits
// while it is not ready for at most maxWait seconds of scaled time, logs whether it is ready, and
// waits two more frames.
struct AnalyticsStartup {
    static constexpr double MAX_WAIT = 5.0;

    // remoteContent, when given, is the source's content as read at start (see RemoteConfig).
    static engine::Routine Run(engine::AnalyticsClient& analytics, engine::World& world,
                               std::filesystem::path dataFolder, std::string remoteSource,
                               double remoteDelay, double maxWait = MAX_WAIT,
                               std::optional<std::string> remoteContent = std::nullopt);
    // The same, with the run's launch options (the remote configuration as the command line gave
    // it, a file's content read at start) and data folder, and the analytics endpoint and key of
    // the service settings (events are posted when an endpoint is set).
    static engine::Routine Run(engine::AnalyticsClient& analytics, engine::World& world);
};

} // namespace game
