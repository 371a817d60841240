#pragma once

namespace game {

// A terrain piece that the world puts back to its first shape when it is cleared. The scene's
// list of pieces is core's (DestructibleWorld); digging belongs to items/devices, above core,
// where DestructibleTerrain implements this.
class IRestorableTerrain {
 public:
  virtual ~IRestorableTerrain() = default;
  virtual void Restore() = 0;
};

}  // namespace game
