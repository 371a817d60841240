#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"

namespace game {

// On a trigger: pulls every body inside toward its centre, in proportion to the body's
// mass (a magnet, a vortex).
class PullTrigger : public engine::Behaviour {
 public:
  float pullForce = 10.0f;
  // The player's grip gives way to the pull.
  bool takeGrabbed = false;
  std::vector<engine::Ref<engine::Collider2D>> ignoredColliders;

  void OnTriggerStay2D(engine::Collider2D* other) override;
};

}  // namespace game
