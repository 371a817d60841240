#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// The explosion component. So far only the settings that other parts read.
class BombBehaviour : public engine::Behaviour {
 public:
  bool instantExplosion = false;
  float explosionRadius = 0.0f;
};

}  // namespace game
