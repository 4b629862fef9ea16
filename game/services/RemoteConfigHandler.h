#pragma once

namespace engine {
class RemoteConfig;
}

namespace game {

// The handler of the analytics service's remote-configuration-updated event: copies the remote
// feature flags and A/B groups into Settings and logs what it stored. The root object subscribes
// it (remove, then add) when the analytics service starts.
void ApplyRemoteConfigs(const engine::RemoteConfig& remote);

} // namespace game
