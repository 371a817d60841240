/*
 * Aims a beam, draws it and kicks the body it meets. FixedUpdate casts the ray and stores hit and
 * CurrentTarget; PerformImpulse uses those stored results without casting again. LateUpdate casts
 * once more, just to place the line's end for the current frame. Both casts go through CastRay and
 * share _hits and the filter that Awake prepares.
 */
#include "game/items/devices/ImpulseGeneratorBehaviour.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int kMaxBeamHits = 8;
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

void ImpulseGeneratorBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &ImpulseGeneratorBehaviour::Interact);
  t.Op("PerformImpulse", &ImpulseGeneratorBehaviour::PerformImpulse);
}

void ImpulseGeneratorBehaviour::Awake() {
  _origin = rayOrigin ? rayOrigin.get() : transform();
  _filter = {};
  _filter.useTriggers = hitTriggers;
  _filter.SetLayerMask(hitMask);
  _hits.reserve(kMaxBeamHits);
}

void ImpulseGeneratorBehaviour::OnEnable() {
  if (!lineRenderer) return;
  lineRenderer->useWorldSpace = true;
  lineRenderer->SetPositionCount(2);
  lineRenderer->SetEnabled(true);
  // Infinity makes the first comparison in LateUpdate exceed its threshold, so the line is placed
  // at least once after enabling.
  _p0Prev = _p1Prev = {kInf, kInf, kInf};
}

bool ImpulseGeneratorBehaviour::IsOwn(const engine::Collider2D* c) const {
  const engine::Transform* t = c->transform();
  return t == transform() || t->IsChildOf(transform());
}

engine::RaycastHit2D ImpulseGeneratorBehaviour::CastRay(Vec2& direction, Vec3& endPoint) {
  Vec2 right = _origin->right();
  // A negative x scale mirrors the device without turning its right axis, so the direction is
  // flipped by hand.
  direction = transform()->lossyScale().x < 0 ? -right : right;
  // Without a parameter the beam has no length.
  float range = parameterBehaviour ? parameterBehaviour->_float : 0.0f;
  Vec2 from = _origin->position();
  engine::Physics2D::Raycast(from, direction, _filter, _hits, range);
  if (_hits.size() > kMaxBeamHits) _hits.resize(kMaxBeamHits);
  const engine::RaycastHit2D* best = nullptr;
  for (const auto& h : _hits) {
    // The beam starts at the device, so its own colliders and those of its children must not count
    // as targets.
    if (!h.collider || IsOwn(h.collider)) continue;
    if (!best || h.distance < best->distance) best = &h;
  }
  // A miss ends at full reach: from (1, 2) along (1, 0) with range 5, the end is (6, 2).
  Vec2 end = best ? best->point : from + direction * range;
  endPoint = {end.x, end.y, 0};
  return best ? *best : engine::RaycastHit2D{};
}

void ImpulseGeneratorBehaviour::FixedUpdate() {
  Vec2 direction;
  hit = CastRay(direction, _endPoint);
  // The collider may sit on a child, so the body is searched for up the hierarchy.
  CurrentTarget = hit.collider ? hit.collider->GetComponentInParent<PhysicalBehaviour>() : nullptr;
}

void ImpulseGeneratorBehaviour::LateUpdate() {
  if (!lineRenderer) return;
  // Brings colliders in line with transforms moved since the physics step, so the drawn end
  // matches what is on screen.
  engine::Physics2D::SyncTransforms();
  Vec2 direction;
  CastRay(direction, _endPoint);
  Vec3 p0 = _origin->position();
  // Movements under about 0.00001 units are skipped to spare rewriting the line.
  if ((p0 - _p0Prev).sqrMagnitude() >= 1e-10f || (_endPoint - _p1Prev).sqrMagnitude() >= 1e-10f) {
    lineRenderer->SetPosition(0, p0);
    lineRenderer->SetPosition(1, _endPoint);
    _p0Prev = p0;
    _p1Prev = _endPoint;
  }
}

float ImpulseGeneratorBehaviour::Force() const {
  float v = 0;
  if (parameterBehaviour && ParameterBehaviour::TryParseNumber(parameterBehaviour->_string, v)) return v;
  return defaultImpulseForce;
}

void ImpulseGeneratorBehaviour::PerformImpulse() {
  float now = engine::Time::time();
  if (now < _nextAvailableTime) return;
  // The cooldown starts even when there is no target.
  _nextAvailableTime = now + cooldownTime;
  if (!CurrentTarget) return;
  if (CurrentTarget->rb) {
    // The offset is not normalised, so strength grows with distance: a target 2 units away at
    // force 300 gets an impulse of 600. It points from the device to the target's position, not
    // along the beam.
    Vec3 kick = CurrentTarget->transform()->position() - transform()->position();
    CurrentTarget->rb->AddForce(Vec2(kick) * Force(), engine::ForceMode2D::Impulse);
    if (hit.collider) PerformVSFX(hit.point);
  } else {
    // A target without a rigidbody cannot be pushed, but still shows the effect at the beam's end.
    PerformVSFX(_endPoint);
  }
  if (indicators) {
    indicators->SetActive(true);
    engine::Ref<engine::GameObject> shown = indicators;
    engine::Tweens::DelayedCall(cooldownTime, [shown] { if (shown) shown->SetActive(false); }, false, this);
  }
}

void ImpulseGeneratorBehaviour::PerformVSFX(Vec2 point) {
  if (impulseVFX) {
    engine::GameObject* effect = engine::Instantiate(impulseVFX.get(), {point.x, point.y, 0}, engine::Quaternion::identity());
    if (effect) effect->SetActive(true);
  }
  if (impulseSound) AudioManager::SpawnSource({point.x, point.y, 0}, impulseSound, 0, 1, 1);
}

}  // namespace game
