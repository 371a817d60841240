#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// The pin tool. So far only the switch the tool buttons set.
class PinTool : public engine::Behaviour {
 public:
  // The next pin holds whatever force pulls at it.
  bool isUnbreakablePin = false;
};

}  // namespace game
