#pragma once
#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/IDamageable.h"

namespace game {

class SharpBehaviour;

// A syringe that shatters when shot: its needle's effect goes into every body part close
// by, a splash of its colour flies and the item is gone. The shot passes on.
class DestructibleSyringe : public engine::Behaviour, public IDamageable {
 public:
  static constexpr float SPREAD_RADIUS = 5.0f;

  engine::Ref<engine::GameObject> particle;
  engine::Color splashColor;
  engine::AudioClip::Ptr breakSound;
  engine::Ref<SharpBehaviour> sharpBehaviour;

  void Awake() override;
  bool TakeDamage(engine::Vec2 point, float radius) override;
  static void ChangeParticleColor(engine::ParticleSystem* ps, engine::Color newColor);

 private:
  // One area query buffer for every syringe; colliders past its end are not seen.
  static std::array<engine::Collider2D*, 64> _overlapBuffer;
  void SpreadEffect();
};

}  // namespace game
