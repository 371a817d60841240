#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// The pin tool: a press on a body places a pin there, and the pin does the joining.
class PinTool : public engine::Behaviour {
 public:
  // Place the unbreakable pin.
  bool isUnbreakablePin = false;
  engine::Ref<engine::GameObject> pinPrefab;
  engine::Ref<engine::GameObject> unbreakablePinPrefab;

  void Update() override;
};

}  // namespace game
