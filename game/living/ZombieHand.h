#pragma once
#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace game {

// A zombie's hand: a blow of its hand collider hard enough wounds what it strikes and
// infects the struck body part.
class ZombieHand : public engine::Behaviour {
 public:
  engine::Ref<engine::Collider2D> handCollider;
  // The least contact impulse that infects.
  float infectionThreshold = 5.0f;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
