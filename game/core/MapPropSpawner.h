#pragma once
#include "engine/object/GameObject.h"
#include "game/core/MapPropData.h"

namespace game {

// Puts a custom map's props back when the world is cleared. The map loader
// (CustomMapLoader, game/editors) lies above the world registry: it derives from this
// class and sets `active` in Awake and clears it in OnDestroy.
class MapPropSpawner {
 public:
  static inline MapPropSpawner* active = nullptr;

  virtual ~MapPropSpawner() = default;
  // Places one prop; with addActionData it is also entered in the world registry's map
  // lists. Null when the prop's item cannot be found.
  virtual engine::GameObject* SpawnProp(const MapPropData& propData, bool addActionData) = 0;
};

}  // namespace game
