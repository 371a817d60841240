#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// A loading icon that turns in game time, so it stops while the game is paused.
class Spinner : public engine::Behaviour {
 public:
  // Degrees per second.
  float rotationSpeed = 90.0f;

  void Update() override;
};

}  // namespace game
