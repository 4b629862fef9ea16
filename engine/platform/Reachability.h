#pragma once

#include <cstdint>

namespace engine {

// How the device could reach the internet right now.
enum class NetworkReachability : std::uint8_t {
    NotReachable,
    ViaCarrierDataNetwork, // never reported on a desktop
    ViaLocalAreaNetwork,
};

// The internet-reachability query. A desktop has no carrier network: any network interface
// that is up, is not the loopback and has an address counts as the local area network.
// The executable's --offline forces "not reachable" so that offline paths can be tried.
class Reachability {
public:
    static NetworkReachability internetReachability();
    static void SetForcedOffline(bool offline);
    static bool forcedOffline();
};

} // namespace engine
