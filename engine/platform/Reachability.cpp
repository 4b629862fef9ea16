/*
 * Answers from the state of the local network interfaces without contacting a host, so a reachable
 * result does not promise that a server will answer. The forced-offline flag is atomic and is
 * checked before the interfaces are listed.
 */
#include "engine/platform/Reachability.h"

#include <atomic>

#include <ifaddrs.h>
#include <net/if.h>

namespace engine {

namespace {
std::atomic<bool> g_forcedOffline{false};
} // namespace

NetworkReachability Reachability::internetReachability() {
    if (g_forcedOffline) {
        return NetworkReachability::NotReachable;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return NetworkReachability::NotReachable;
    }
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // ifa_addr is null for an entry without an address, and such an entry does not count.
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
             !(a->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::SetForcedOffline(bool offline) {
    g_forcedOffline = offline;
}

bool Reachability::forcedOffline() {
    return g_forcedOffline;
}

} // namespace engine
