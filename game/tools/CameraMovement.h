#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

namespace game {

// The camera controller. So far only the scene camera and following a target.
class CameraMovement : public engine::Behaviour {
 public:
  static inline engine::Ref<engine::Camera> mainCamera;
  static inline CameraMovement* Instance = nullptr;
  static inline bool isFollowing = false;

  float touchZoomSpeed = 1.0f;
  engine::Ref<engine::Transform> followTarget;

  void Awake() override;
  void OnDestroy() override;

  void SetFollow(engine::Transform* target, bool value);
};

}  // namespace game
