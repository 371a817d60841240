#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

// A syringe's contents: adds blood to the body at once.
class JuiceSyringe : public engine::Behaviour {
 public:
  float juiceRestoreValue = 500.0f;
  void OnEnable() override;

};

}  // namespace game
