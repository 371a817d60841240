#pragma once
#include <optional>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Network {
 public:
  // Whether any network other than loopback is up, or NotReachable while forced offline.
  static NetworkReachability internetReachability();
  // While on, reachability reads NotReachable and every request fails with
  // HttpError::Offline without touching the network.
  static void SetForceOffline(bool offline);
  static bool forceOffline();
  // Stands in for the machine's interfaces until cleared (tests of online behaviour on a
  // machine without a network); forcing offline still wins.
  static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);
};

}  // namespace engine
