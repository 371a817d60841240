#pragma once

namespace game {

// Whether the map editor is building: then the world registry keeps the map's contraption
// out when the world is cleared. The editor (MapEditor, game/editors) lies above the
// registry: it derives from this class and sets `active` in Awake and clears it in
// OnDestroy.
class MapBuildMode {
 public:
  static inline MapBuildMode* active = nullptr;

  virtual ~MapBuildMode() = default;
  virtual bool IsBuildMode() const = 0;
};

}  // namespace game
