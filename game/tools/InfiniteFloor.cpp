/*
 * Keeps a floor under the camera as it travels sideways, using a capped pool of segment copies and
 * one wide box collider. Start prepares the collider, the segment width and the step; LateUpdate
 * then shifts the collider in coarse steps and lays the segments again when the range of visible
 * indices changes. Positions come from whole-number indices, so no rounding error builds up.
 */
#include "game/tools/InfiniteFloor.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {

std::string Number(float v) {
  std::ostringstream out;
  out.precision(7);
  out << v;
  return out.str();
}

// Rounds towards minus infinity, unlike a plain cast: -0.5 gives -1, not 0, so cells left of the
// origin are as wide as those on the right.
int FloorToInt(double v) { return static_cast<int>(std::floor(v)); }

}  // namespace

engine::Camera* SceneCamera() {
  if (CameraMovement::mainCamera) return CameraMovement::mainCamera.get();
  return engine::Camera::main();
}

void InfiniteFloor::Reflect(engine::ComponentType& t) {
  t.Op("SnapToOldFloor", &InfiniteFloor::SnapToOldFloor);
  t.Op("BuildCollider", &InfiniteFloor::BuildCollider);
}

bool InfiniteFloor::TryGetSegmentBounds(engine::Bounds& bounds) const {
  if (!segmentPrefab) return false;
  auto renderers = segmentPrefab->gameObject()->GetComponentsInChildren<engine::Renderer>(true);
  if (renderers.empty()) return false;
  bounds = renderers[0]->bounds();
  for (size_t i = 1; i < renderers.size(); ++i) bounds.Encapsulate(renderers[i]->bounds());
  // The bounds are measured where the prefab stands, then shifted as if its origin were at this
  // floor's height. Its x is not shifted, so callers take only the width from it.
  bounds.center.y += transform()->position().y - segmentPrefab->position().y;
  return bounds.size().x > 0 && bounds.size().y > 0;
}

void InfiniteFloor::BuildCollider() {
  transform()->SetLocalScale({1, 1, 1});
  transform()->SetLocalRotation(engine::Quaternion::identity());
  engine::Bounds segment;
  if (!TryGetSegmentBounds(segment)) {
    engine::Log::Error(gameObject()->name + ": не удалось получить габариты segmentPrefab, коллайдер не собран");
    return;
  }
  box = GetComponent<engine::BoxCollider2D>();
  if (!box) box = gameObject()->AddComponent<engine::BoxCollider2D>();
  float h = segment.size().y + std::max(extraDepth, 0.0f);
  box->SetSize({2 * colliderHalfLength, h});
  // The top edge stays at the segment's top and extraDepth grows downwards: top 0, height 2 and
  // depth 3 give a box 5 high, centred at -2.5 when the floor is at y 0.
  box->SetOffset({0, segment.max().y - h / 2 - transform()->position().y});
  if (physicsMaterial) box->SetSharedMaterial(physicsMaterial);
  else if (copySurfaceFrom) box->SetSharedMaterial(copySurfaceFrom->sharedMaterial());
  // Makes the next RecenterCollider set x again, since the offset above put it back to 0.
  colliderStepIndex = INT_MIN;
}

void InfiniteFloor::SnapToOldFloor() {
  if (!copySurfaceFrom) {
    engine::Log::Warning(gameObject()->name + ": не задан copySurfaceFrom");
    return;
  }
  engine::Bounds segment;
  if (!TryGetSegmentBounds(segment)) return;
  engine::Vec3 p = transform()->position();
  p.y += copySurfaceFrom->bounds().max().y - segment.max().y;
  transform()->SetPosition(p);
  BuildCollider();
}

bool InfiniteFloor::ResolveSegmentWidth() {
  if (segmentWidth <= 0) {
    engine::Bounds segment;
    if (TryGetSegmentBounds(segment)) segmentWidth = segment.size().x;
  }
  if (segmentWidth > 0) return true;
  engine::Log::Error(gameObject()->name + ": не удалось определить segmentWidth, бесконечный пол выключен");
  return false;
}

void InfiniteFloor::RecenterCollider(float camX) {
  if (!box || recenterStep <= 0) return;
  // The box is centred on the left edge of the camera's step and moves only when that step
  // changes: with a step of 100 and the camera at 250, k is 2 and the centre lies at world x 200.
  int k = FloorToInt(camX / recenterStep);
  if (k == colliderStepIndex) return;
  colliderStepIndex = k;
  box->SetOffset({recenterStep * static_cast<float>(k) - transform()->position().x, box->offset().y});
}

void InfiniteFloor::Start() {
  cam = SceneCamera();
  // A scene may have built it already, to have the ground in the world from the start.
  if (!box) BuildCollider();
  if (!ResolveSegmentWidth()) {
    // LateUpdate divides by the width, so it must not run without one.
    SetEnabled(false);
    return;
  }
  // The camera can be almost a full step to the right of the box's centre; a step of 0.4 of the
  // half length leaves at least 0.6 of it ahead.
  if (recenterStep > 0 && recenterStep >= colliderHalfLength) {
    float old = recenterStep;
    recenterStep = 0.4f * colliderHalfLength;
    engine::Log::Warning(gameObject()->name + ": recenterStep (" + Number(old) + ") не меньше colliderHalfLength (" +
                         Number(colliderHalfLength) + ") — " + "под камерой была бы дыра. Шаг уменьшен до " +
                         Number(recenterStep) + ". " + "Лучше поднять colliderHalfLength в инспекторе.");
  }
  if (applyCameraBounds && CameraMovement::Instance) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    CameraMovement::Instance->movementMinBounds.x = -inf;
    CameraMovement::Instance->movementMaxBounds.x = inf;
    CameraMovement::Instance->movementMaxBounds.y = inf;
  }
}

void InfiniteFloor::LateUpdate() {
  if (!cam) return;
  float c = cam->transform()->position().x;
  float hw = cam->orthographicSize * cam->aspect();
  double w = segmentWidth;
  RecenterCollider(c);
  // Adds one spare segment on each side: width 10, camera at 13 and half view 8 give indices -1 to
  // 3.
  int first = FloorToInt((c - hw) / w) - 1;
  int last = FloorToInt((c + hw) / w) + 1;
  if (last - first + 1 > maxSegments) {
    first = FloorToInt(c / w) - maxSegments / 2;
    last = first + maxSegments - 1;
  }
  if (first == lastFirst && last == lastLast) return;
  lastFirst = first;
  lastLast = last;
  LaySegments(first, last);
}

void InfiniteFloor::LaySegments(int first, int last) {
  int n = std::max(0, last - first + 1);
  // The pool only grows; surplus copies are switched off below and reused later.
  while (static_cast<int>(pool.size()) < n) {
    engine::GameObject* copy = engine::Instantiate(segmentPrefab->gameObject(), transform());
    pool.push_back(copy->transform());
  }
  engine::Vec3 floor = transform()->position();
  for (int i = 0; i < static_cast<int>(pool.size()); ++i) {
    engine::Transform* segment = pool[i].get();
    if (!segment) continue;
    bool active = i < n;
    if (segment->gameObject()->activeSelf() != active) segment->gameObject()->SetActive(active);
    // Index k spans k * width to (k + 1) * width, and the segment is placed at the middle: index
    // -1 with width 10 sits at -5.
    if (active)
      segment->SetPosition({segmentWidth * static_cast<float>(first + i) + segmentWidth / 2, floor.y, floor.z});
  }
}

}  // namespace game
