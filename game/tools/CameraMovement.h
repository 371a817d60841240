#pragma once
#include <cstdint>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/ViewCamera.h"
#include "game/tools/WaterCamera.h"

namespace game {

// The controller on the main camera of a game scene: one finger over empty world pans,
// two fingers pinch-zoom, and the camera can follow an object. Tools that hold the
// pointer set isMovementBlocked so the same drag does not also pan the view.
class CameraMovement : public engine::Behaviour, public ViewCamera {
 public:
  // After the pointer ray, before the tools: a pinch must mark isZooming before the move
  // tool looks at the same press.
  static constexpr int kExecutionOrder = -400;

  static inline CameraMovement* Instance = nullptr;
  static inline bool isZooming = false;
  static inline bool isMovementBlocked = false;
  float mouseZoomSpeed = 1.0f;
  float zoomMaxOrtho = 30.0f;
  float zoomMinOrtho = 1.0f;
  // Scenes set their own rectangle; this one only keeps an unset scene usable.
  engine::Vec2 movementMinBounds{-1000.0f, -1000.0f};
  engine::Vec2 movementMaxBounds{1000.0f, 1000.0f};
  engine::Vec3 touchPosition;
  engine::Vec3 touchScreenPosition;
  int32_t previousFingerId = -1;
  bool isMoving = false;
  engine::Ref<engine::Transform> _transform;
  engine::Ref<WaterCamera> waterCamera;
  bool isMovementAllow = false;

  static void Reflect(engine::ComponentType& t);

  void Zoom(float deltaMagnitudeDiff, float speed);
  // Puts the view at a saved place and zoom, kept inside the scene's rectangle and zoom
  // range; a value that is not a number leaves that part of the view as it is.
  void PlaceView(engine::Vec3 position, float orthographicSize);
  void SetDragStartingPoint();
  void SetFollow(engine::Transform* target, bool value) override;
  void OnZoom();
  void PCMovement();
  void PCZoom();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Camera* OwnCamera() const;
  void SetOrthographicSize(float size);
  engine::Vec2 ClampToBounds(engine::Vec2 centre) const;
  void MoveCentreTo(engine::Vec2 centre);
  void Pinch();
  bool Follow();
  void Pan();
  void HideContextMenu();
};

}  // namespace game
