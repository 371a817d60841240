#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"

namespace game {

// Knocks away whatever body it touches, away from its own centre and by the body's mass.
class PushOnCollision : public engine::Behaviour {
 public:
  // Closer together than this the push has no direction.
  static constexpr float kMinDistance = 1e-5f;

  float forceMultiplier = 5.0f;
  std::vector<engine::Ref<engine::Collider2D>> ignoredColliders;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
