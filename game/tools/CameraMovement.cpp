#include "game/tools/CameraMovement.h"

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  CameraMovement::mainCamera.reset();
  CameraMovement::Instance = nullptr;
  CameraMovement::isFollowing = false;
}, true);
}  // namespace

void CameraMovement::Awake() {
  Instance = this;
  engine::Camera* own = GetComponent<engine::Camera>();
  mainCamera = own ? own : engine::Camera::main();
}

void CameraMovement::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void CameraMovement::SetFollow(engine::Transform* target, bool value) {
  followTarget = target;
  isFollowing = value;
}

}  // namespace game
