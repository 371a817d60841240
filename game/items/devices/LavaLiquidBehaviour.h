#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collision2D.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// A drop of lava: at its first touch of something lava can eat it burns a round hole
// into that object's picture and dents its outline there; it shrinks away and is gone a
// few seconds after it was made.
class LavaLiquidBehaviour : public engine::Behaviour {
 public:
  static constexpr float kEffectLifetime = 2.0f;

  float impactRadius = 1.0f;  // local units of the touched object's picture
  float indentDepth = 0.2f;   // world units
  engine::Ref<engine::GameObject> impactVFX;
  engine::AudioClip::Ptr impactSFX;
  float soundCooldown = 0.2f;
  float lifeTime = 3.0f;
  float shrinkDuration = 1.0f;
  bool hasImpacted = false;
  bool canPlaySound = true;

  void Awake() override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;

  void BurnCircle(PhysicalBehaviour* pb, engine::Vec2 worldHit);
  void IndentPolygonCollider(PhysicalBehaviour* pb, engine::Vec2 worldHit);
  engine::Routine SoundCooldown();
};

}  // namespace game
