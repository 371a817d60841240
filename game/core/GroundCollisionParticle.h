#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// Dust or sparks where the object lands hard.
class GroundCollisionParticle : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> collisionParticle;
  // The squared relative speed a contact must exceed: about 2.24 units/s by default.
  float collisionForce = 5.0f;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
