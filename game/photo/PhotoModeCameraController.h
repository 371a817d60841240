#pragma once
#include "engine/base/Quaternion.h"
#include "engine/base/Rect.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "game/photo/PhotoModeCameraInput.h"

namespace game {

class PhotoModeConfigSO;

// Moves the capture camera while a shot is framed: drag and axis pan, damped zoom, roll
// within limits, the game's pan bounds, a leash around the entry point and pixel-grid
// snapping. Ticked on real time, since the world is frozen meanwhile.
class PhotoModeCameraController {
 public:
  static constexpr float CameraDepth = -20.0f;

  PhotoModeCameraController(engine::Transform* camera, const PhotoModeConfigSO* config, float baseOrthographicSize);

  // Where photo mode was opened; the leash is measured from here.
  engine::Vec2 Anchor;
  // Empty: no bounds.
  engine::Rect Bounds;
  // The photo's height in pixels, for the pixel grid.
  int PixelHeight = 360;

  void SyncFromTransform();
  void Teleport(engine::Vec2 position);
  float Roll() const { return _roll; }
  void SetRoll(float degrees);
  void Tick(const PhotoModeCameraInput& input, float unscaledDeltaTime, float orthographicSize);
  float ResolveZoom(float currentSize, float zoomDelta) const;
  float TickZoom(float currentSize, float zoomDelta, float unscaledDeltaTime);
  void SetZoomTarget(float orthographicSize);
  engine::Vec2 TargetPosition() const { return _targetPosition; }
  float ZoomTarget() const { return _targetOrthographicSize; }

 private:
  float ClampSize(float size) const;
  engine::Vec2 ApplyLimits(engine::Vec2 p, float size) const;

  const PhotoModeConfigSO* _config;
  engine::Ref<engine::Transform> _camera;
  float _baseOrthographicSize;
  engine::Quaternion _entryRotation;
  engine::Vec2 _targetPosition;
  float _roll = 0.0f;
  float _targetOrthographicSize = 0.0f;
  bool _zoomInitialized = false;
};

}  // namespace game
