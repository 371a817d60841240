#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"

namespace game {

class LivingBehaviour;

// A trigger on a blade that paints an exit wound where it comes out of the part the
// blade is in, once per collider per insertion.
class SharpExitTrigger : public engine::Behaviour {
 public:
  engine::Ref<LivingBehaviour> connectedLiving;
  std::vector<engine::Vec2> damageRadius;
  engine::Ref<engine::Transform> _transform;
  std::vector<engine::Ref<engine::Collider2D>> exitedColliders;

  void Awake() override { _transform = transform(); }
  void OnTriggerExit2D(engine::Collider2D* other) override;

  void InitializeConnected(LivingBehaviour* livingBehaviour, const std::vector<engine::Vec2>& radii);
  void ClearConnected();
};

}  // namespace game

#include "game/living/LivingBehaviour.h"
