/*
 * Turns drag, axis, zoom and roll input into a damped camera pose. Panning moves a target
 * position, which is limited and then chased by the transform; zooming does the same with a target
 * size, but TickZoom only returns the new size and leaves applying it to the caller. Roll is
 * written at once, relative to the rotation found at construction. Code that moves the camera from
 * outside must call SyncFromTransform afterwards, or the next Tick pulls it back towards the old
 * target.
 */
#include "game/photo/PhotoModeCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/input/ScreenInfo.h"
#include "game/photo/PhotoModeConfigSO.h"
#include "game/photo/core/PhotoModeMath.h"

namespace game {

namespace M = PhotoModeMath;
using engine::Vec2;

// The base size is kept at 0.05 or more because Tick divides by it.
PhotoModeCameraController::PhotoModeCameraController(engine::Transform* camera, const PhotoModeConfigSO* config,
                                                     float baseOrthographicSize)
    : _config(config), _camera(camera), _baseOrthographicSize(std::max(0.05f, baseOrthographicSize)) {
  _entryRotation = camera ? camera->rotation() : engine::Quaternion::identity();
  SyncFromTransform();
}

void PhotoModeCameraController::SyncFromTransform() {
  engine::Transform* camera = _camera.get();
  if (!camera) return;
  engine::Vec3 p = camera->position();
  _targetPosition = {p.x, p.y};
  _roll = M::Normalize180((engine::Quaternion::Inverse(_entryRotation) * camera->rotation()).eulerAngles().z);
}

// Sets target and transform together, so no damped motion follows. The limits are not applied
// here, only in the next Tick.
void PhotoModeCameraController::Teleport(Vec2 position) {
  _targetPosition = position;
  if (engine::Transform* camera = _camera.get()) camera->SetPosition({position.x, position.y, CameraDepth});
}

void PhotoModeCameraController::SetRoll(float degrees) {
  _roll = _config ? std::clamp(degrees, _config->minRoll, _config->maxRoll) : degrees;
  if (engine::Transform* camera = _camera.get()) camera->SetRotation(_entryRotation * engine::Quaternion::Euler(0, 0, _roll));
}

float PhotoModeCameraController::ClampSize(float size) const {
  if (!_config) return size;
  float smallest = M::OrthographicSizeFromZoom(_baseOrthographicSize, _config->maxZoom);
  float largest = M::OrthographicSizeFromZoom(_baseOrthographicSize, _config->minZoom);
  // The two sizes are ordered first because std::clamp requires its lower bound not to exceed the
  // upper.
  return std::clamp(size, std::min(smallest, largest), std::max(smallest, largest));
}

float PhotoModeCameraController::ResolveZoom(float currentSize, float zoomDelta) const {
  if (std::fabs(zoomDelta) < 1e-4f) return currentSize;
  float speed = _config ? _config->pinchZoomSpeed : 0.35f;
  // At speed 0.35 a delta of 20 gives a factor of 0.93, so size 5 becomes 4.65. A delta large
  // enough to turn the factor negative ends at the smallest allowed size.
  return ClampSize(currentSize * (1.0f - speed * zoomDelta * 0.01f));
}

float PhotoModeCameraController::TickZoom(float currentSize, float zoomDelta, float dt) {
  // The first tick takes the current size as its target, so the view does not drift before any
  // input.
  if (!_zoomInitialized) SetZoomTarget(currentSize);
  // Deltas compound on the target, not on the damped size on screen.
  if (std::fabs(zoomDelta) > 1e-4f) _targetOrthographicSize = ResolveZoom(_targetOrthographicSize, zoomDelta);
  float size = M::ExpDamp(currentSize, _targetOrthographicSize, _config ? _config->zoomSmoothTime : 0.0f, dt);
  if (_config && _config->snapZoomToPixelGrid)
    size = M::SnapOrthographicSizeToPixelGrid(size, PixelHeight, _config->spritePixelsPerUnit);
  // Clamped once more, since snapping can step just outside the range.
  return ClampSize(size);
}

void PhotoModeCameraController::SetZoomTarget(float orthographicSize) {
  _targetOrthographicSize = ClampSize(orthographicSize);
  _zoomInitialized = true;
}

Vec2 PhotoModeCameraController::ApplyLimits(Vec2 p, float size) const {
  if (!_config) return p;
  if (_config->respectGameplayPanBounds && Bounds.width >= 0.001f && Bounds.height >= 0.001f)
    p = {std::clamp(p.x, Bounds.xMin(), Bounds.xMax()), std::clamp(p.y, Bounds.yMin(), Bounds.yMax())};
  if (_config->maxDistanceFromStart > 0) {
    // The leash grows with the view: a limit of 60 at size 5 allows 65 units from the anchor.
    float leash = _config->maxDistanceFromStart + size;
    Vec2 away = p - Anchor;
    if (away.magnitude() > leash) p = Anchor + away.normalized() * leash;
  }
  return p;
}

void PhotoModeCameraController::Tick(const PhotoModeCameraInput& input, float dt, float orthographicSize) {
  engine::Transform* camera = _camera.get();
  if (!camera || !_config) return;
  // Roll goes first, so the angle read back below already includes it and panning follows the
  // screen's axes.
  if (std::fabs(input.RollDelta) > 1e-4f) SetRoll(_roll + input.RollDelta);
  float rollDegrees = M::Normalize180(camera->rotation().eulerAngles().z);
  if (input.DragDelta.sqrMagnitude() > 1e-4f)
    _targetPosition += M::ScreenDragToCameraDelta(input.DragDelta, orthographicSize,
                                                  static_cast<float>(std::max(1, engine::ScreenInfo::height())), rollDegrees);
  Vec2 axis = input.PanAxis;
  float axisLength = axis.sqrMagnitude();
  // A diagonal push of (1, 1) has length 1.41 and is cut to 1, so diagonals pan no faster.
  if (axisLength > 1.0f) axis = axis.normalized();
  if (axisLength > 1e-4f) {
    float speed = input.Boost ? std::max(1.0f, _config->boostMultiplier) : 1.0f;
    // Zoomed out, the same push covers proportionally more of the world.
    _targetPosition += M::Rotate(axis, rollDegrees) * (orthographicSize / _baseOrthographicSize) * speed * _config->panSpeed * dt;
  }
  _targetPosition = ApplyLimits(_targetPosition, orthographicSize);
  engine::Vec3 p = camera->position();
  Vec2 next{M::ExpDamp(p.x, _targetPosition.x, _config->panSmoothTime, dt),
            M::ExpDamp(p.y, _targetPosition.y, _config->panSmoothTime, dt)};
  // Only the written position is snapped. The target keeps its fractions, so small moves still add
  // up there.
  if (_config->snapCameraToPixelGrid) next = M::SnapToPixelGrid(next, M::UnitsPerPixel(orthographicSize, PixelHeight));
  camera->SetPosition({next.x, next.y, CameraDepth});
}

}  // namespace game
