#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// The nuclear bomb's ring: a sprite with a trigger collider that grows, fades from half
// its final size, and throws every physical object it reaches away from the blast point.
class NuclearShockwaveBehaviour : public engine::Behaviour {
 public:
  float growthRate = 0.1f;
  float maxSize = 50;
  engine::Vec3 explosionPosition;
  float throwForce = 0;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float initialOpacity = 0.5f;
  float startFadingSize = 0;

  engine::Transform* _transform() const { return transform(); }

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  void PushBody(class PhysicalBehaviour* body, engine::Vec2 direction, engine::Vec2 position, float force);
};

}  // namespace game
