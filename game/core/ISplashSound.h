#pragma once
#include "engine/base/Vec3.h"

namespace game {

// A water body's splash sound, played where a shot or a blast meets its surface. Water sits
// above core (items/devices); WaterBehaviour implements this and is handed to the surface's
// WaterBulletParticle.
class ISplashSound {
 public:
  virtual ~ISplashSound() = default;
  // One of the splash sounds, at `position`; nothing without any.
  virtual void MakeSound(engine::Vec3 position) = 0;
};

}  // namespace game
