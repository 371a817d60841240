#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// A number a template may attach to an object; nothing in the game reads it.
class ForceBehaviour : public engine::Behaviour {
 public:
  float force = 0;
};

}  // namespace game
