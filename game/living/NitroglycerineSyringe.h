#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

class BombBehaviour;

// A syringe's contents: part after part of the body turns its hit effect into a bomb, so a
// later hit on that part explodes.
class NitroglycerineSyringe : public engine::Behaviour {
 public:
  // A bomb template; its object becomes the parts' hit effect.
  engine::Ref<BombBehaviour> bombProperties;
  void OnEnable() override;
 private:
  engine::Routine Act();
};

}  // namespace game
