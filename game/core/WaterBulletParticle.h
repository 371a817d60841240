#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/core/IDamageable.h"
#include "game/core/ISplashSound.h"

namespace game {

// A water surface answering shots and blasts with a splash; the shot goes on.
class WaterBulletParticle : public engine::Behaviour, public IDamageable {
 public:
  engine::Ref<engine::GameObject> particle;
  engine::Ref<ISplashSound> waterBehaviour;

  bool TakeDamage(engine::Vec2 point, float radius) override;
};

}  // namespace game
