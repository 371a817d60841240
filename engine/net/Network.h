#pragma once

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
};

}  // namespace engine
