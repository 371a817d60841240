#pragma once
#include <cstdint>

#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// An object's reaction to being hit. So far its fields: the effect played on a hit, set
// by the map builder, and the hit event that scenes bind to.
class HitParticle : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> particle;
  bool reactOnExplosion = false;
  // Carries the hit's damage.
  engine::Event<int32_t> onHit;
};

}  // namespace game
