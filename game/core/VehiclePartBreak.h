#pragma once
#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"

namespace game {

// A collider that only comes into play once a joint of its object has broken.
class VehiclePartBreak : public engine::Behaviour {
 public:
  engine::Ref<engine::Collider2D> _collider;

  void OnJointBreak2D(engine::Joint2D* joint) override;
};

}  // namespace game
