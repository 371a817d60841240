#pragma once
#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/SignalSource.h"
#include "game/items/devices/FuseBehaviour.h"

namespace game {

// An impact detector: a hit on its plate at least as hard as its threshold sparks and
// sends a pulse, then it rests for its cooldown.
class PushDetector : public FuseBehaviour {
 public:
  engine::Ref<engine::Collider2D> checkCollider;
  float cooldown = 0.5f;
  engine::Ref<SignalSource> signalSource;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  float _nextTriggerTime = 0;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
