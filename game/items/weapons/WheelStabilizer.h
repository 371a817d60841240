#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

// Damps the vertical bounce of a wheel while it touches the ground below it.
class WheelStabilizer : public engine::Behaviour {
 public:
  float verticalDamping = 8;
  float velocityThreshold = 0.05f;
  engine::Ref<engine::Rigidbody2D> _rb;

  void Awake() override;
  void FixedUpdate() override;

 private:
  std::vector<engine::ContactPoint2D> _contacts;
};

}  // namespace game
