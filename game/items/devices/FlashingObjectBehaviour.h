#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"

namespace game {

// Blinks a child object for as long as it lives: shown for `flashTime`, hidden a quarter
// second.
class FlashingObjectBehaviour : public engine::Behaviour {
 public:
  float flashTime = 1;
  engine::Ref<engine::GameObject> objectToFlash;

  void Start() override;

 private:
  engine::Routine Blink();
};

}  // namespace game
