#pragma once
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"


namespace game {

// An older two-term model for small plates: lift along the plate and resistance across it.
class AirfoilBehaviour : public engine::Behaviour {
 public:
  float dragMultiplier = 15;
  engine::Ref<engine::Rigidbody2D> rb;

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game
