#pragma once
#include "engine/object/Behaviour.h"
#include "engine/physics/HingeJoint2D.h"

namespace game {

// A door hung on a hinge joint: both angle limits are set to one angle to hold it there.
// It snaps open and shut, or swings at a speed.
class JointDoor : public engine::Behaviour {
 public:
  float openAngle = -90, closeAngle = 0;
  engine::Ref<engine::HingeJoint2D> joint;
  float speed = 90;
  bool hasSpeed = false;
  bool isEnabled = false;
  bool isRotating = false;
  float currentAngle = 0;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void FlipLimits();
  void SetAngle(float angle);

  void Update() override;
};

}  // namespace game
