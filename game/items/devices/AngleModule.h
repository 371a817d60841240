#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

// Shows and sends, every frame, its own rotation in whole degrees (-180, 180].
class AngleModule : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Text> speedText;
  engine::Ref<LogicComponentBase> logicBase;
  engine::Ref<LogicSocket> output;
  int32_t currentAngle = 0;
  std::string labelAddition = "*";

  static void Reflect(engine::ComponentType& t);
  // A z rotation in degrees brought into (-180, 180] and rounded, halves to even.
  static int32_t WrapAngle(float degrees);

  void Start() override;
  void Update() override;
  void Interact();
  void UpdateDisplay(int32_t angle);
};

}  // namespace game
