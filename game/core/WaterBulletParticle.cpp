/*
 * Spawns the splash and plays the water's sound at the hit point, skipping whichever reference is
 * empty; radius plays no part.
 */
#include "game/core/WaterBulletParticle.h"

#include "engine/object/Templates.h"

namespace game {

bool WaterBulletParticle::TakeDamage(engine::Vec2 point, float radius) {
  engine::Vec3 at{point.x, point.y, 0};
  if (engine::GameObject* splash = particle.get()) engine::Instantiate(splash, at, engine::Quaternion::identity());
  if (ISplashSound* water = waterBehaviour.get()) water->MakeSound(at);
  return false;
}

}  // namespace game
