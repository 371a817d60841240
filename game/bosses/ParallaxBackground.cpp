/*
 * Shifts a background by a share of the camera's movement since the last frame. It works in
 * LateUpdate, after the Update calls that may move the camera, and relies on Start for the first
 * position.
 */
#include "game/bosses/ParallaxBackground.h"

#include "engine/render/Camera.h"
#include "game/tools/CameraMovement.h"

namespace game {

void ParallaxBackground::Start() {
  if (engine::Camera* camera = CameraMovement::mainCamera.get()) mainCamera = camera->transform();
  if (mainCamera) previousCameraPosition = mainCamera->position();
}

void ParallaxBackground::LateUpdate() {
  engine::Transform *camera = mainCamera.get(), *back = background.get();
  if (!camera) return;
  engine::Vec3 now = camera->position();
  if (back) {
    engine::Vec3 p = back->position();
    // At scale 0.5, a camera going from x 10 to 12 moves the background by 0.5 * (10 - 12) = -1.
    back->SetPosition({p.x + parallaxScaleX * (previousCameraPosition.x - now.x),
                       p.y + parallaxScaleY * (previousCameraPosition.y - now.y), p.z});
  }
  previousCameraPosition = now;
}

}  // namespace game
