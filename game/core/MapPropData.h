#pragma once
#include <cstdint>

#include "engine/base/Vec2.h"
#include "engine/io/Record.h"

namespace game {

// One prop of a custom map.
struct MapPropData {
  int32_t id = 0;  // catalogue item id
  engine::Vec2 position;
  int32_t layer = 0;  // sorting order
  float alpha = 1.0f;
  float angle = 0.0f;  // degrees about z
  bool physics = false;
  bool collision = false;
  bool flipped = false;
  BRELLOW_RECORD(MapPropData, id, position, layer, alpha, angle, physics, collision, flipped)
};

}  // namespace game
