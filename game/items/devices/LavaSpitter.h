#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/items/devices/WaterBehaviour.h"

namespace game {

// Now and then throws a drop of lava up out of a lava body's surface, somewhere across its
// width, so the drops fall on what stands or floats near the pool. The surface is the
// lava's water level, so the drops leave it however high the pool has risen.
class LavaSpitter : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> dropPrefab;
  engine::Ref<WaterBehaviour> lava;
  float halfWidth = 4.0f;          // drops leave within this of the spitter's x
  engine::Vec2 interval{1.5f, 4};  // seconds between two drops, drawn in this range
  engine::Vec2 speed{4, 7};        // units a second, drawn in this range
  float spread = 30.0f;            // degrees off straight up

  void Start() override;
  void Update() override;
  // Throws one drop now.
  engine::GameObject* Spit();

 private:
  float nextTime_ = 0;
};

}  // namespace game
