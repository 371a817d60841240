#pragma once
#include "engine/object/Behaviour.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {


// A pin fixing an object to another or to the world. So far the display flag and leaving
// the lists it is in when destroyed.
class Pin : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> connectedBehaviour;
  engine::Ref<PhysicalBehaviour> firstBody;
  // The body the hinge joins the first one to; none for a pin into the world.
  engine::Ref<PhysicalBehaviour> secondBody;
  // Break force of the hinge; 0 makes the pin unbreakable.
  int32_t jointForce = 50000;
  bool isLocallyDisabledDisplay = false;

  void OnDestroy() override;
};

}  // namespace game
