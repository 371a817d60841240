#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

// Shows and sends, every frame, its body's speed in whole units a second; the needle
// sweeps from its low to its high angle up to the top speed.
class Speedometer : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody2D> target;
  engine::Ref<engine::Text> speedText;
  engine::Ref<engine::Transform> needle;
  float maxSpeed = 200;
  float minAngle = 135;
  float maxAngle = -135;
  engine::Ref<LogicComponentBase> logicBase;
  engine::Ref<LogicSocket> output;
  int32_t currentSpeed = 0;
  std::string labelAddition = " km/h";

  static void Reflect(engine::ComponentType& t);

  void Start() override;
  void Update() override;
  void Interact();
  void UpdateDisplay(int32_t speed);
};

}  // namespace game
