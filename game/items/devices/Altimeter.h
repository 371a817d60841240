#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

// Shows and sends, every frame, the height of its target above the ground line in whole
// units; its needle turns with the climb.
class Altimeter : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Text> altitudeText;
  engine::Ref<engine::Transform> needle;
  float rotationSpeed = 50;
  std::string labelAddition = " m";
  engine::Ref<LogicComponentBase> logicBase;
  engine::Ref<LogicSocket> output;
  float currentHeight = 0;
  float lastHeight = 0;
  float needleAngle = 0;
  float groundLevel = 0;

  void Start() override;
  void Update() override;

  float Height() const;
  void UpdateDisplay(float height);
  void RotateNeedle(float height);
};

}  // namespace game
