/*
 * Requests one stun at Start, either unconditionally or after a distance test against the main
 * camera; without a camera the test fails.
 */
#include "game/core/StunTrigger.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/StunManager.h"
#include "game/core/ViewCamera.h"

namespace game {

void StunTrigger::Start() {
  if (!checkDistance || InSight()) StunManager::CallStun(duration, vignetteIntensity);
}

bool StunTrigger::InSight() const {
  engine::Camera* camera = ViewCamera::mainCamera.get();
  if (!camera) return false;
  engine::Vec3 at = transform()->position();
  engine::Vec3 eye = camera->transform()->position();
  // Depth is left out of the distance; an orthographicSize of 5 reaches 10 units.
  return (engine::Vec2{at.x, at.y} - engine::Vec2{eye.x, eye.y}).magnitude() <= camera->orthographicSize * 2.0f;
}

}  // namespace game
