#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// An item that pushes a voltage into the world. So far the values cables read at their
// ends.
class ElectricSource : public engine::Behaviour {
 public:
  float voltage = 15.0f;
  bool isEnabled = true;
};

}  // namespace game
