#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/core/IDamageable.h"

namespace game {

class WaterBehaviour;

// A water surface answering shots and blasts with a splash; the shot goes on.
class WaterBulletParticle : public engine::Behaviour, public IDamageable {
 public:
  engine::Ref<engine::GameObject> particle;
  engine::Ref<WaterBehaviour> waterBehaviour;

  bool TakeDamage(engine::Vec2 point, float radius) override;
};

}  // namespace game

#include "game/items/devices/WaterBehaviour.h"
