/*
 * Steers the boss by choosing a wanted point each frame and chasing it with limited speed and
 * acceleration. A retreat supplies that point alone, while a hop is blended into the normal follow
 * point. Bob and tilt are added after the move, either on a separate visuals transform or on the
 * boss itself. Pausing and resuming work by fading maxSpeed, accel and vel, so Update keeps
 * running and the hover goes on meanwhile.
 */
#include "game/bosses/HalloweenBossMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "engine/tween/Tweens.h"
#include "game/bosses/BossParts.h"
#include "game/tools/CameraMovement.h"

namespace game {

using engine::Vec3;
namespace Mathf = engine::Mathf;

void HalloweenBossMotion::Reflect(engine::ComponentType& t) {
  t.Op("PauseMotion", &HalloweenBossMotion::PauseMotion)
      .Op("ResumeMotion", &HalloweenBossMotion::ResumeMotion)
      .Op("ScheduleNextRetreat", &HalloweenBossMotion::ScheduleNextRetreat)
      .Op("ScheduleNextHop", &HalloweenBossMotion::ScheduleNextHop);
}

namespace {
float ZAngle(const engine::Transform& t) { return t.eulerAngles().z; }
}  // namespace

void HalloweenBossMotion::OnEnable() {
  hoverDeltaPrevWorld = {};
  baseZWorld = ZAngle(*transform());
  SyncHoverPhase();
}

// The next hover step then goes on from where the boss is instead of jumping.
void HalloweenBossMotion::SyncHoverPhase() {
  // Recording the current bob as already applied means Hover adds only the change from this moment
  // on. With a zero here, the whole bob would be added in one frame.
  float now = engine::Time::time();
  hoverDeltaPrevWorld = {0, hoverBobAmplitude * std::sin(now * hoverBobSpeed), 0};
  baseZWorld = ZAngle(*transform()) - hoverTiltZ * std::sin(now * hoverTiltSpeed);
}

void HalloweenBossMotion::Start() {
  startY = transform()->position().y;
  // Separate random offsets keep the two wander axes and the strafe from moving in step.
  seedX = engine::Random::Range(0.0f, 1000.0f);
  seedY = engine::Random::Range(0.0f, 1000.0f);
  seedStrafe = engine::Random::Range(0.0f, 1000.0f);
  cam = CameraMovement::mainCamera;
  // A target that is already set wins; the camera is only the fallback.
  if (!target && cam) target = cam->transform();
  if (engine::Transform* v = visuals.get()) {
    // The rest pose is read once, and Hover always works from it, so bob and breathing never pile
    // up.
    visualsBaseLocalPos = v->localPosition();
    visualsBaseLocalScale = v->localScale();
    visualsBaseZ = v->localEulerAngles().z;
  }
  baseZWorld = ZAngle(*transform());
  hoverDeltaPrevWorld = {};
  ScheduleNextRetreat();
  ScheduleNextHop();
  SyncHoverPhase();
}

void HalloweenBossMotion::ScheduleNextRetreat() {
  nextRetreatAt = engine::Time::time() + BossParts::Between(retreatCooldownRange);
}

void HalloweenBossMotion::ScheduleNextHop() { nextHopAt = engine::Time::time() + BossParts::Between(hopIntervalRange); }

engine::Camera* HalloweenBossMotion::ActiveCamera() {
  // The camera is looked up again only while the stored reference is empty.
  if (!cam) cam = engine::Camera::main();
  return cam.get();
}

engine::Rect HalloweenBossMotion::CameraRect(const engine::Camera& camera) const {
  // orthographicSize is half the view height. With size 5, aspect 2 and insets of 1 the half sizes
  // are 9 and 4, giving a rectangle of 18 by 8. The insets must stay below half the view, or the
  // minimum would pass the maximum and break the clamp in ClampToCamera.
  float hw = camera.orthographicSize * camera.aspect() - cameraInsetX;
  float hh = camera.orthographicSize - cameraInsetY;
  Vec3 c = camera.transform()->position();
  return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

void HalloweenBossMotion::Update() {
  // The lower limit keeps the division by dt below finite when no time has passed.
  float dt = std::max(engine::Time::deltaTime(), 0.0001f);
  float now = engine::Time::time();
  Vec3 p = transform()->position();
  engine::Transform* t = target.get();
  // Without a target the boss is its own goal: there is nothing to follow, the strafe is
  // horizontal and no retreat starts.
  Vec3 goal = t ? t->position() : p;
  if (!retreating && now >= nextRetreatAt && t) {
    // A failed roll also waits for a new cooldown; otherwise the chance would be rolled every
    // frame and a retreat would follow almost at once.
    if (engine::Random::value() < retreatChance) BeginRetreat(p, goal);
    else ScheduleNextRetreat();
  }
  // A hop cannot start during a retreat, but a retreat can interrupt a hop. Its progress then
  // stands still, because only Follow advances it, and it continues afterwards.
  if (useHops && !retreating && !hopping && now >= nextHopAt) BeginHop(p, goal);
  Vec3 w = retreating ? RetreatPoint(now, dt) : Follow(p, goal, now, dt);
  w.y = std::max(w.y, startY);
  w = ClampToCamera(w);
  // The velocity that would reach the point within this frame. A point 0.5 away at dt 0.02 asks
  // for 25, which is cut to a maxSpeed of 7; with accel 22, vel then changes by at most 0.44.
  Vec3 wanted = (w - p) / dt;
  if (wanted.magnitude() > maxSpeed) wanted = wanted.normalized() * maxSpeed;
  vel = Vec3::MoveTowards(vel, wanted, accel * dt);
  // The floor is applied again because the camera clamp and leftover downward velocity can both
  // lead below startY.
  transform()->SetPosition({p.x + vel.x * dt, std::max(p.y + vel.y * dt, startY), 0});
  Hover(now);
}

Vec3 HalloweenBossMotion::RetreatPoint(float now, float dt) {
  retreatT += dt / std::max(retreatDur, 0.05f);
  float t = std::clamp(retreatT, 0.0f, 1.0f);
  // Fast at first, then slowing. Halfway through, e is 0.875, so a retreat of 10 has covered 8.75
  // and the sideways arc is at its peak of 0.6.
  float e = 1 - (1 - t) * (1 - t) * (1 - t);
  float arc = 0.6f * std::sin(std::numbers::pi_v<float> * t);
  const Vec3 &d = retreatDir, &s = retreatStart;
  float l = retreatDist;
  Vec3 w{s.x + d.x * l * e - d.y * arc, s.y + d.y * l * e + d.x * arc, s.z + d.z * l * e};
  if (t >= 1) {
    retreating = false;
    ScheduleNextRetreat();
    // Drops part of the speed so that the boss does not shoot on after the retreat: with 0.6, a
    // speed of 7 becomes 2.8.
    vel = vel * (1 - std::clamp(snapBackAfterRetreat, 0.0f, 1.0f));
  }
  (void)now;
  return w;
}

Vec3 HalloweenBossMotion::Follow(Vec3 p, Vec3 t, float now, float dt) {
  Vec3 d = t - p;
  // Stretches noise of about 0 to 1 into -1 to 1, so a sample of 0.75 with radius 5 gives an
  // offset of 2.5.
  float wx = (2 * Mathf::PerlinNoise(seedX, now * wanderSpeed) - 1) * wanderRadiusX;
  float wy = (2 * Mathf::PerlinNoise(seedY, now * wanderSpeed) - 1) * wanderRadiusY;
  float s = strafeAmplitude * std::sin((now + seedStrafe) * strafeSpeed);
  Vec3 n{1, 0, 0};
  if (d.sqrMagnitude() > 0.0001f) {
    // The strafe runs at right angles to the line to the target, using x and y only. If the two
    // differ only in depth there is no such direction, and the zero vector avoids normalizing a
    // zero length.
    Vec3 side{-d.y, d.x, 0};
    n = side.magnitude() > 0.00001f ? side.normalized() : Vec3{};
  }
  Vec3 w = p + d * std::clamp(followWeight, 0.0f, 1.0f) + Vec3{wx, wy, 0} + n * s;
  float away = (p - t).magnitude();
  // Only the distance beyond the leash pulls: 8 away with radius 6 and pull 1.5 moves the point 3
  // further towards the target.
  if (away > leashRadius) w = w + d.normalized() * (away - leashRadius) * leashPull;
  if (hopping && useHops) {
    hopT += dt / std::max(hopDuration, 0.05f);
    float k = std::clamp(hopT, 0.0f, 1.0f);
    // Eases in and out: a quarter of the time covers 0.125 of the way, three quarters cover 0.875.
    float e = std::clamp(k < 0.5f ? 2 * k * k : 1 - (2 - 2 * k) * (2 - 2 * k) / 2, 0.0f, 1.0f);
    Vec3 h = hopStart + (hopTarget - hopStart) * e;
    // At a hopPower of 0.7 the follow point keeps a 30 percent share, so wander and strafe still
    // show during a hop.
    w = w + (h - w) * std::clamp(hopPower, 0.0f, 1.0f);
    if (k >= 1) {
      hopping = false;
      ScheduleNextHop();
    }
  }
  return w;
}

Vec3 HalloweenBossMotion::ClampToCamera(Vec3 w) {
  engine::Camera* camera = clampToCamera ? ActiveCamera() : nullptr;
  if (!camera) return w;
  engine::Rect r = CameraRect(*camera);
  float cx = std::clamp(w.x, r.xMin(), r.xMax()), cy = std::clamp(w.y, r.yMin(), r.yMax());
  if (cx == w.x && cy == w.y) return {w.x, w.y, 0};
  // A soft limit: a point 2 outside the edge is moved back by 0.7 at softness 0.35, so the boss is
  // eased in rather than stopped at the border.
  float k = std::clamp(clampSoftness, 0.0f, 1.0f);
  return {w.x + (cx - w.x) * k, w.y + (cy - w.y) * k, w.z + (0 - w.z) * k};
}

void HalloweenBossMotion::BeginRetreat(Vec3 p, Vec3 t) {
  retreating = true;
  retreatStart = p;
  Vec3 away = p - t;
  // When boss and target practically coincide there is no direction away, so the retreat goes
  // right.
  retreatDir = away.sqrMagnitude() < 0.000001f ? Vec3{1, 0, 0} : away.normalized();
  retreatDist = BossParts::Between(retreatDistanceRange);
  retreatDur = std::max(BossParts::Between(retreatDurationRange), 0.05f);
  retreatT = 0;
}

void HalloweenBossMotion::BeginHop(Vec3 p, Vec3 t) {
  engine::Camera* camera = ActiveCamera();
  if (!camera) {
    // Setting a new time avoids trying again every frame while there is no camera.
    ScheduleNextHop();
    return;
  }
  engine::Rect r = CameraRect(*camera);
  Vec3 point{engine::Random::Range(r.xMin(), r.xMax()), engine::Random::Range(r.yMin(), r.yMax()), 0};
  hopping = true;
  hopStart = p;
  hopT = 0;
  // Stops at 80 percent of the way from the target to the random point, which draws landings
  // towards the target. The spot is fixed now and does not follow later target movement.
  hopTarget = t + (point - t) * 0.8f;
}

void HalloweenBossMotion::Hover(float now) {
  float bob = hoverBobAmplitude * std::sin(now * hoverBobSpeed);
  float tilt = hoverTiltZ * std::sin(now * hoverTiltSpeed);
  engine::Transform* v = visuals.get();
  if (v && v != transform()) {
    v->SetLocalPosition(visualsBaseLocalPos + Vec3{0, bob, 0});
    float z = v->localEulerAngles().z;
    // Half the gap to the rest angle is closed before the tilt is added. DeltaAngle takes the
    // short way round, so 350 against 0 is a gap of 10, not 350.
    v->SetLocalEulerAngles({0, 0, z + 0.5f * Mathf::DeltaAngle(z, visualsBaseZ) + tilt});
    v->SetLocalScale(visualsBaseLocalScale * (1 + breathingScale * std::sin(now * breathingSpeed)));
    return;
  }
  engine::Transform* self = transform();
  Vec3 bobWorld{0, bob, 0};
  // The boss's own position still contains the last bob, so that is taken out first. Going from
  // 0.2 to 0.25 raises it by just 0.05.
  self->SetPosition(self->position() + bobWorld - hoverDeltaPrevWorld);
  hoverDeltaPrevWorld = bobWorld;
  float z = ZAngle(*self);
  self->SetEulerAngles({0, 0, z + 0.5f * Mathf::DeltaAngle(z, baseZWorld) + tilt});
}

void HalloweenBossMotion::PauseMotion(float fade) {
  pauseTween.Kill();
  // Saved before the fade changes them; ResumeMotion reads both, so a pause has to come first.
  savedMaxSpeed = maxSpeed;
  savedAccel = accel;
  Vec3 u = vel;
  // Shared by the getter and setter, which outlive this call. Both callbacks also test self, as
  // the boss may be destroyed during the fade.
  auto f = std::make_shared<float>(1.0f);
  engine::Ref<HalloweenBossMotion> self = this;
  pauseTween = engine::Tweens::To<float>([f] { return *f; },
                                         [f, self, u](float v) {
                                           *f = v;
                                           if (!self) return;
                                           float g = std::clamp(1 - v, 0.0f, 1.0f);
                                           self->maxSpeed = self->savedMaxSpeed * v;
                                           // As v runs from 1 to 0, accel goes from twice the
                                           // saved value to a quarter of it, 44 to 5.5 for 22;
                                           // completion then restores 22 while maxSpeed stays 0.
                                           self->accel = Mathf::LerpUnclamped(2 * self->savedAccel, 0.25f * self->savedAccel, g);
                                           self->vel = Vec3::Lerp(u, Vec3{}, g);
                                         },
                                         0.0f, std::max(fade, 0.01f), this)
                   .SetEase(engine::EaseType::InOutSine)
                   .OnComplete([self] {
                     if (!self) return;
                     self->maxSpeed = 0;
                     self->accel = self->savedAccel;
                     self->vel = {};
                     self->pauseTween = {};
                   });
}

void HalloweenBossMotion::ResumeMotion(float fade) {
  pauseTween.Kill();
  // Starts from the present speed, so resuming in the middle of a pause fade continues without a
  // jump.
  float start = maxSpeed;
  float goal = savedMaxSpeed > 0 ? savedMaxSpeed : maxSpeed;
  auto f = std::make_shared<float>(0.0f);
  engine::Ref<HalloweenBossMotion> self = this;
  pauseTween = engine::Tweens::To<float>([f] { return *f; },
                                         [f, self, start, goal](float v) {
                                           *f = v;
                                           if (!self) return;
                                           float k = std::clamp(v, 0.0f, 1.0f);
                                           self->maxSpeed = Mathf::LerpUnclamped(start, goal, k);
                                           self->accel = Mathf::LerpUnclamped(0.25f * self->savedAccel, self->savedAccel, k);
                                         },
                                         1.0f, std::max(fade, 0.01f), this)
                   .SetEase(engine::EaseType::InOutSine)
                   .OnComplete([self, goal] {
                     if (!self) return;
                     self->pauseTween = {};
                     // Sets the exact end values, so no rounding from the fade remains.
                     self->maxSpeed = goal;
                     self->accel = self->savedAccel;
                   });
}

}  // namespace game
