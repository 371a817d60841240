#pragma once
#include "engine/base/Vec2.h"

namespace game {

// Anything a shot or a blast can hit that is not a physical object (terrain, water
// surfaces, breakable syringes). True tells the caller the hit was taken: a shot stops there.
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual bool TakeDamage(engine::Vec2 point, float radius) = 0;
};

}  // namespace game
