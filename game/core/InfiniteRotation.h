#pragma once
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"

namespace game {

// Turns its object steadily about a local axis.
class InfiniteRotation : public engine::Behaviour {
 public:
  engine::Vec3 axis{0, 0, 1};
  float speed = 90.0f;  // degrees per second of game time

  void Update() override;
};

}  // namespace game
