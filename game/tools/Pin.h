#pragma once
#include "engine/object/Behaviour.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {


// A pin fixing an object to another or to the world. So far the display flag and leaving
// the lists it is in when destroyed.
class Pin : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> connectedBehaviour;
  bool isLocallyDisabledDisplay = false;

  void OnDestroy() override;
};

}  // namespace game
