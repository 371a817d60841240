#pragma once
#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"

namespace game {

// Data of an object that a piercing shot can pass through.
class LumbagableObject : public engine::Behaviour {
 public:
  float strength = 0.0f;
  float lumbagoForceWeakening = 2.0f;
  bool sharpnessProof = false;
  engine::Ref<engine::Collider2D> _collider;
};

}  // namespace game
