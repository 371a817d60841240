/*
 * Eases a pupil toward an offset from its resting place that points at the target. Awake must
 * record that place first, which is why LateUpdate waits for inited. Without a target the wanted
 * offset is zero and the pupil drifts back to rest.
 */
#include "game/bosses/FollowingEye.h"

#include <algorithm>

#include "engine/base/Mathf.h"
#include "engine/object/Time.h"

namespace game {

using engine::Vec3;

void FollowingEye::DefaultParts() {
  if (!socket_) socket_ = transform();
  if (!pupil) pupil = transform();
}

void FollowingEye::Awake() {
  DefaultParts();
  centerLocal = pupil->localPosition();
  inited = true;
}

void FollowingEye::LateUpdate() {
  engine::Transform* p = pupil.get();
  if (!inited || !p) return;
  float s = std::clamp(strength, 0.0f, 1.0f);
  Vec3 wanted;
  if (target && socket_) {
    engine::Vec2 d{target->position().x - socket_->position().x, target->position().y - socket_->position().y};
    if (d.sqrMagnitude() > 1e-8f) d = d.normalized();
    wanted = {d.x * radiusX * s, d.y * radiusY * s, 0};
  }
  // A wanted offset of 0.12 lies beyond a deadZone of 0.002, so followSpeed 14 applies and the
  // smoothing time is about 0.07 s; a zero offset takes returnSpeed 10, which gives 0.1 s.
  float speed = wanted.sqrMagnitude() < deadZone * deadZone ? returnSpeed : followSpeed;
  float smoothTime = 1.0f / std::max(speed, 0.001f);
  Vec3 current = p->localPosition() - centerLocal;
  Vec3 next = Vec3::SmoothDamp(current, wanted, vel, smoothTime, engine::Time::deltaTime());
  float x = std::clamp(next.x, -radiusX, radiusX), y = std::clamp(next.y, -radiusY, radiusY);
  p->SetLocalPosition({centerLocal.x + x, centerLocal.y + y, centerLocal.z});
}

// LateUpdate still runs afterwards and eases the pupil on from here.
void FollowingEye::LookAtPoint(Vec3 point) {
  DefaultParts();
  engine::Transform* p = pupil.get();
  if (!p || !socket_) return;
  engine::Vec2 d{point.x - socket_->position().x, point.y - socket_->position().y};
  d = d.normalized();
  float s = std::clamp(strength, 0.0f, 1.0f);
  p->SetLocalPosition(centerLocal + Vec3{d.x * radiusX * s, d.y * radiusY * s, 0});
}

}  // namespace game
