#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"

namespace game {

class LivingBehaviour;

// Hook: a humanoid body as fire, breaking, trigger zones and the inspector see it, which
// hold it by its class name without seeing the class, and as flipping one of its parts
// turns it round. Filled by HumanoidBehaviour.
class IHumanoid {
 public:
  virtual ~IHumanoid() = default;

  virtual int32_t CurrentAnimationID() const = 0;
  virtual void SetAnimation(int32_t animationId) = 0;
  virtual void StopAnimation() = 0;
  // The colliders of every part of the body.
  virtual const std::vector<engine::Ref<engine::Collider2D>>& BodyPartColliders() const = 0;
  virtual const engine::Ref<LivingBehaviour>& MainLiving() const = 0;
  virtual void DisableCollision(engine::Collider2D* col, bool value) = 0;
  // The share of its blood the body still holds; none without a bleeding system.
  virtual std::optional<float> BloodFraction() const = 0;
  // Mirrors the whole body, with what its hands hold, to face the other way.
  virtual void ReverseBody() = 0;
};

}  // namespace game
