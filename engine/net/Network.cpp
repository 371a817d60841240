/*
 * Answers whether the machine seems to be online by checking, in order, a forced offline switch,
 * an override value and the system's network interfaces. Both settings are atomics, so they can be
 * changed from any thread.
 */
#include "engine/net/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> gForceOffline{false};
// Holds a NetworkReachability as an int; -1 means no override.
std::atomic<int> gOverride{-1};
}  // namespace

NetworkReachability Network::internetReachability() {
  if (gForceOffline) return NetworkReachability::NotReachable;
  if (int forced = gOverride; forced >= 0) return static_cast<NetworkReachability>(forced);
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // An interface can come without an address, so that is checked before the family is read
    // below.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    // Only IPv4 and IPv6 entries count; a link-layer entry alone doesn't make the machine
    // reachable.
    up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Network::SetForceOffline(bool offline) { gForceOffline = offline; }
bool Network::forceOffline() { return gForceOffline; }

void Network::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
  gOverride = reachability ? static_cast<int>(*reachability) : -1;
}

}  // namespace engine
