/*
 * Turns the current zoom into a handle scale: a camera size of 10 over a starting 5, times a
 * factor of 0.5, gives 1 before clamping.
 */
#include "game/editors/EditorHandleScale.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/tools/CameraMovement.h"

namespace game {

float EditorHandleScale(float factor, float smallest, float largest) {
  engine::Camera* camera = engine::Camera::main();
  CameraMovement* controller = CameraMovement::Instance;
  if (!camera || !controller || controller->startOrtho <= 0) return 1.0f;
  return std::clamp(camera->orthographicSize / controller->startOrtho * factor, smallest, largest);
}

}  // namespace game
