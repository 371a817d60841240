#include "game/photo/PhotoModeController.h"

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { PhotoModeController::OnAnyPhotoCaptured.Clear(); }, true);
}  // namespace

void PhotoModeController::SuspendGameplayCameraControl() {
  CameraMovement* controller = CameraMovement::Instance;
  savedControllerEnabled_ = controller && controller->enabled();
  savedMovementBlocked_ = CameraMovement::isMovementBlocked;
  if (controller) {
    controller->SetEnabled(false);
    waterCamera_ = controller->gameObject()->GetComponentInChildren<WaterCamera>(true);
  }
  CameraMovement::isMovementBlocked = true;
  suspended_ = true;
}

void PhotoModeController::RestoreGameplayCameraControl() {
  if (!suspended_) return;
  suspended_ = false;
  if (CameraMovement* controller = CameraMovement::Instance) controller->SetEnabled(savedControllerEnabled_);
  CameraMovement::isMovementBlocked = savedMovementBlocked_;
  if (waterCamera_) waterCamera_->CorrectSize();
}

}  // namespace game
