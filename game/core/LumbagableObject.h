#pragma once
#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"

namespace game {

// Data of an object that a piercing shot can pass through when its remaining force is at
// least `strength`; `sharpnessProof` keeps blades and needles out.
class LumbagableObject : public engine::Behaviour {
 public:
  float strength = 0.0f;
  float lumbagoForceWeakening = 2.0f;
  bool sharpnessProof = false;
  engine::Ref<engine::Collider2D> _collider;

  void Awake() override { GetCollider(); }
  // Reads the object's collider again; the spawner calls it when it replaced the colliders.
  void GetCollider() { _collider = GetComponent<engine::Collider2D>(); }
};

}  // namespace game
