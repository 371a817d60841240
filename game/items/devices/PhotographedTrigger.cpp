/*
 * Decides whether a finished photo shows this object well enough and, if so, invokes
 * onPhotographed. While enabled it listens to PhotoCaptures; OnPhotoCaptured checks the fired flag
 * and the layer, then IsInFrame projects the corners of WorldBounds into the camera's viewport.
 * hasFired is set before the event goes out, so with triggerOnce a photo finished inside a handler
 * can't fire it again.
 */
#include "game/items/devices/PhotographedTrigger.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "game/items/devices/PhotoCaptures.h"

namespace game {

// listener_ is left out here and in the assignment: it belongs to the other object's subscription,
// and a copy holding it would remove that one in its own OnDisable.
PhotographedTrigger::PhotographedTrigger(const PhotographedTrigger& other)
    : engine::Behaviour(other),
      requireFullyInFrame(other.requireFullyInFrame),
      minFrameCoverage(other.minFrameCoverage),
      triggerOnce(other.triggerOnce),
      onPhotographed(other.onPhotographed),
      hasFired(other.hasFired) {}

PhotographedTrigger& PhotographedTrigger::operator=(const PhotographedTrigger& other) {
  engine::Behaviour::operator=(other);
  requireFullyInFrame = other.requireFullyInFrame;
  minFrameCoverage = other.minFrameCoverage;
  triggerOnce = other.triggerOnce;
  onPhotographed = other.onPhotographed;
  hasFired = other.hasFired;
  return *this;
}

void PhotographedTrigger::OnEnable() {
  engine::Ref<PhotographedTrigger> self = this;
  listener_ = PhotoCaptures::OnAnyPhotoCaptured.Add([self](engine::Camera* camera) {
    if (self) self->OnPhotoCaptured(camera);
  });
}

void PhotographedTrigger::OnDisable() {
  if (listener_) PhotoCaptures::OnAnyPhotoCaptured.Remove(listener_);
  listener_ = 0;
}

void PhotographedTrigger::OnPhotoCaptured(engine::Camera* camera) {
  if (!camera || (triggerOnce && hasFired)) return;
  // The mask has one bit for each layer: layer 5 is tested with 1 << 5 = 32.
  if ((camera->cullingMask & (1 << gameObject()->layer())) == 0) return;
  if (!IsInFrame(*camera)) return;
  hasFired = true;
  onPhotographed.Invoke();
}

// Active colliders decide the box, renderers count only when there are none, and with neither it
// is a zero-size box at the object's position.
engine::Bounds PhotographedTrigger::WorldBounds() const {
  bool any = false;
  engine::Bounds result;
  auto take = [&](const engine::Bounds& b) {
    if (any) result.Encapsulate(b);
    else result = b;
    any = true;
  };
  for (auto* collider : gameObject()->GetComponentsInChildren<engine::Collider2D>())
    if (collider->isActiveAndEnabled()) take(collider->bounds());
  if (any) return result;
  for (auto* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>())
    if (renderer->isActiveAndEnabled()) take(renderer->bounds());
  if (any) return result;
  return engine::Bounds(transform()->position(), {});
}

bool PhotographedTrigger::IsInFrame(const engine::Camera& camera) const {
  engine::Bounds b = WorldBounds();
  engine::Vec3 centre = camera.WorldToViewportPoint(b.center);
  // The viewport z is the distance in front of the camera, so a centre at or behind it is refused.
  if (centre.z <= 0) return false;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      engine::Vec3 corner{b.center.x + sx * b.extents.x, b.center.y + sy * b.extents.y, b.center.z};
      engine::Vec3 v = camera.WorldToViewportPoint(corner);
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
      minY = std::min(minY, v.y);
      maxY = std::max(maxY, v.y);
    }
  if (requireFullyInFrame) {
    if (maxX > 1 || maxY > 1 || minX < 0 || minY < 0) return false;
  } else if (minX > 1 || minY > 1 || maxX < 0 || maxY < 0) {
    return false;
  }
  auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  // The share of the frame the box covers, after cutting off what lies outside: x from -0.5 to 0.5
  // and y from 0 to 1 give 0.5 * 1 = 0.5.
  float covered = (c(maxX) - c(minX)) * (c(maxY) - c(minY));
  return minFrameCoverage <= 0 || covered >= minFrameCoverage;
}

}  // namespace game
