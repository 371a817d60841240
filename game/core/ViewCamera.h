#pragma once
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

namespace game {

// The controller of the main camera as the code below the tools sees it: the camera the
// player looks through, what it follows and how fast a pinch zooms. CameraMovement
// (game/tools) derives from it and sets `active` while it lives.
class ViewCamera {
 public:
  using StopHook = void (*)();

  static inline ViewCamera* active = nullptr;
  static inline engine::Ref<engine::Camera> mainCamera;
  static inline bool isFollowing = false;
  float touchZoomSpeed = 1.0f;
  engine::Ref<engine::Transform> followTarget;
  // The view's size when the scene began; scaled effects compare against it.
  float startOrtho = 0.0f;

  virtual ~ViewCamera() = default;

  virtual void SetFollow(engine::Transform* target, bool value) = 0;

  static bool Follows(const engine::Transform* target) {
    return isFollowing && active && active->followTarget == target;
  }
  // Ends following, through the hook when one is set so the interface that offers to end
  // it hides that offer too; safe without a camera controller.
  static void StopFollowing();
  // Filled by ContextActions (game/tools), whose stop-follow button goes with following.
  static StopHook& StopFollowingHook();
};

}  // namespace game
