#pragma once

namespace game {

// Counts the player's spawns for the advertisements. They lie above the spawner: the
// advertisement service (AdvertisementManager, game/shell) derives from this class and
// sets `active` in Awake and clears it in OnDestroy.
class SpawnCounter {
 public:
  static inline SpawnCounter* active = nullptr;

  virtual ~SpawnCounter() = default;
  // One more object the player spawned.
  virtual void CountSpawn() = 0;
};

}  // namespace game
