#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace game {

// The interstitial advertisement service, kept across scene loads. So far only the spawn
// count that the spawner raises; showing advertisements comes with the shell.
class AdvertisementManager : public engine::Behaviour {
 public:
  static inline AdvertisementManager* Instance = nullptr;

  // Spawns counted toward the next interstitial advertisement.
  int32_t spawnedObjects = 0;

  // A later copy removes only itself; the first keeps its count.
  void Awake() override;
  void OnDestroy() override;

  // Decides whether an advertisement is due after a counted spawn.
  static void CheckTarget();
};

}  // namespace game
