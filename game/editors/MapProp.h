#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace game {

// What a placed prop of the map editor is saved with.
class MapProp : public engine::Behaviour {
 public:
  int32_t id = 0;  // catalogue item id
  bool hasPhysics = false;
  bool hasCollision = false;
  // Always tells whether the prop is mirrored along x.
  bool isFlipped = false;
};

}  // namespace game
