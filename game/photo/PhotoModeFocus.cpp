/*
 * Turns a screen point into a world point, picks the best collider there and places a marker
 * object on it, whose position then drives the focus. A tap does this through FocusAt or
 * ToggleLock, and the continuous state does it on a timer in Tick. Both ways go through Pick,
 * which also records the camera's position and zoom. Tick compares those records with the current
 * camera to decide when a point focus is let go, so it has to run regularly for the focus to
 * follow its subject.
 */
#include "game/photo/PhotoModeFocus.h"

#include <algorithm>
#include <stdexcept>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/photo/PhotoModeConfigSO.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

PhotoModeFocus::PhotoModeFocus(const PhotoModeConfigSO* config) : _config(config) {
  if (!config) throw std::invalid_argument("config");
  _overlapBuffer.reserve(64);
}

PhotoModeFocus::~PhotoModeFocus() { Dispose(); }

// On failure the result is (0, 0) and false, so callers must test the return value. With the
// camera at z = -10 the distance passed on is 10, which lands on z = 0.
bool PhotoModeFocus::TryResolveWorldPoint(engine::Camera* camera, Vec2 screenPoint, const PhotoModeViewfinderMapping& mapping,
                                          Vec2& world) {
  world = {};
  Vec2 uv;
  if (!camera || !mapping.TryScreenToSourceUv(screenPoint, uv)) return false;
  // Depth 0 in front of the camera's plane: the world's own plane.
  Vec3 p = camera->ViewportToWorldPoint({uv.x, uv.y, -camera->transform()->position().z});
  world = {p.x, p.y};
  return true;
}

engine::Transform* PhotoModeFocus::FindSubject(Vec2 worldPoint) {
  float radius = std::max(0.0f, _config->focusPickRadius);
  engine::ContactFilter2D filter;
  filter.SetLayerMask(_config->focusMask);
  _overlapBuffer.clear();
  if (radius > 0.001f) engine::Physics2D::OverlapCircle(worldPoint, radius, filter, _overlapBuffer);
  else engine::Physics2D::OverlapPoint(worldPoint, filter, _overlapBuffer);
  // Null entries and triggers go before the cut to MaxOverlapResults, so they cannot use up places
  // that solid colliders need.
  std::erase_if(_overlapBuffer, [](engine::Collider2D* c) { return !c || c->isTrigger(); });
  if (_overlapBuffer.size() > MaxOverlapResults) _overlapBuffer.resize(MaxOverlapResults);
  engine::Collider2D* best = nullptr;
  float bestScore = 0.0f;
  for (engine::Collider2D* c : _overlapBuffer) {
    float distance = c->OverlapPoint(worldPoint) ? 0.0f : Vec2::Distance(c->ClosestPoint(worldPoint), worldPoint);
    // Distance outweighs size. A 1 x 1 box under the point scores about 1.4 and a 20 x 10 wall
    // there about 22.4, so the box wins; the same box half a unit away scores about 51.4 and loses
    // to the wall. On a tie the earlier collider stays.
    float score = 100.0f * distance + c->bounds().size().magnitude();
    if (!best || score < bestScore) {
      best = c;
      bestScore = score;
    }
  }
  return best ? best->transform() : nullptr;
}

void PhotoModeFocus::Pick(engine::Camera* camera, Vec2 worldPoint, Vec2 screenPoint,
                          const PhotoModeViewfinderMapping& mapping) {
  ScreenPoint = screenPoint;
  WorldPoint = worldPoint;
  engine::Transform* subject = FindSubject(worldPoint);
  engine::Transform* marker = _marker.get();
  // Created on demand: on the first pick, and again whenever the handle is empty, as after
  // Dispose().
  if (!marker) {
    marker = engine::GameObject::Create("PhotoModeFocus")->transform();
    _marker = marker;
  }
  // Detached first, so the marker leaves its former subject even when nothing is found at the new
  // point. It is placed before being attached, so it holds the picked point and not the subject's
  // centre.
  marker->SetParent(nullptr, true);
  marker->SetPosition({worldPoint.x, worldPoint.y, 0});
  if (subject) marker->SetParent(subject, true);
  Vec3 cameraPosition = camera->transform()->position();
  _pickPosition = {cameraPosition.x, cameraPosition.y};
  _pickOrthographicSize = camera->orthographicSize;
  TrackSubject(camera, mapping);
}

void PhotoModeFocus::TrackSubject(engine::Camera* camera, const PhotoModeViewfinderMapping& mapping) {
  engine::Transform* marker = _marker.get();
  if (!marker) return;
  Vec3 p = marker->position();
  WorldPoint = {p.x, p.y};
  Vec3 v = camera->WorldToViewportPoint(p);
  // For a viewport x of 1.2, FocusUv stops at 1 while ScreenPoint below still uses 1.2.
  FocusUv = {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
  // Not clamped: the reticle may follow a subject out of the frame.
  ScreenPoint = mapping.SourceUvToScreen({v.x, v.y});
}

// A point that cannot be resolved leaves the present focus as it was and raises no event. A
// successful one also replaces a lock with point focus.
void PhotoModeFocus::FocusAt(engine::Camera* camera, Vec2 screenPoint, const PhotoModeViewfinderMapping& mapping) {
  Vec2 world;
  if (!camera || !TryResolveWorldPoint(camera, screenPoint, mapping, world)) return;
  Pick(camera, world, screenPoint, mapping);
  State = PhotoModeFocusState::Point;
  OnFocusChanged();
}

void PhotoModeFocus::ToggleLock(engine::Camera* camera, Vec2 screenPoint, const PhotoModeViewfinderMapping& mapping) {
  if (!camera) return;
  // Unlocking keeps the marker and the camera values from the original pick. If the camera has
  // moved far since then, the next Tick may release the focus at once.
  if (IsLocked()) {
    State = PhotoModeFocusState::Point;
    OnFocusChanged();
    return;
  }
  Vec2 world;
  if (!TryResolveWorldPoint(camera, screenPoint, mapping, world)) return;
  Pick(camera, world, screenPoint, mapping);
  State = PhotoModeFocusState::Locked;
  OnFocusChanged();
}

void PhotoModeFocus::ReleaseToContinuous() {
  if (State == PhotoModeFocusState::Continuous) return;
  State = PhotoModeFocusState::Continuous;
  // The marker is detached but kept, so the next pick reuses it.
  if (engine::Transform* marker = _marker.get()) marker->SetParent(nullptr, true);
  OnFocusChanged();
}

void PhotoModeFocus::Tick(engine::Camera* camera, float dt, const PhotoModeViewfinderMapping& mapping) {
  if (!camera) return;
  switch (State) {
    case PhotoModeFocusState::Point: {
      TrackSubject(camera, mapping);
      Vec3 p = camera->transform()->position();
      if (PhotoModeMath::HasDriftedOffSubject({p.x, p.y}, _pickPosition, _config->focusReleaseDistance,
                                              camera->orthographicSize, _pickOrthographicSize,
                                              _config->focusReleaseZoomFactor))
        ReleaseToContinuous();
      return;
    }
    case PhotoModeFocusState::Locked:
      TrackSubject(camera, mapping);
      return;
    case PhotoModeFocusState::Continuous:
      break;
  }
  FocusUv = {0.5f, 0.5f};
  ScreenPoint = mapping.ScreenRect().center();
  _continuousCooldown -= dt;
  if (_continuousCooldown > 0) return;
  // Set before the attempt, so a failed one waits as well. The floor limits refocusing: an
  // interval of 0 becomes 0.05, about 20 picks a second.
  _continuousCooldown = std::max(0.05f, _config->continuousFocusInterval);
  Vec2 world;
  if (TryResolveWorldPoint(camera, ScreenPoint, mapping, world)) Pick(camera, world, ScreenPoint, mapping);
}

// Can be called repeatedly, since the handle is cleared; the destructor relies on this after an
// explicit call.
void PhotoModeFocus::Dispose() {
  if (engine::Transform* marker = _marker.get()) engine::Object::Destroy(marker->gameObject());
  _marker = nullptr;
}

}  // namespace game
