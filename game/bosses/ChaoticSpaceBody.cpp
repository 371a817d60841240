/*
 * Steers a body by a unit direction that turns toward a random target angle at a limited rate, and
 * keeps it inside a rectangle. Awake starts it already on its first heading; Update then counts
 * down to the next one, turns, moves and bounces, in that order.
 */
#include "game/bosses/ChaoticSpaceBody.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "engine/object/Transform.h"

namespace game {

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
}

// Update clamps the turn between -turnSpeed * dt and turnSpeed * dt, and std::clamp needs its
// lower bound not above its upper one, so turnSpeed must not be negative.
void ChaoticSpaceBody::Validate() {
  boundsMax.x = std::max(boundsMax.x, boundsMin.x);
  boundsMax.y = std::max(boundsMax.y, boundsMin.y);
  changeDirMax = std::max(changeDirMax, changeDirMin);
  speed = std::max(speed, 0.0f);
  turnSpeed = std::max(turnSpeed, 0.0f);
}

void ChaoticSpaceBody::NewHeading() {
  targetAngle = engine::Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
  timer = engine::Random::Range(changeDirMin, changeDirMax);
}

void ChaoticSpaceBody::Awake() {
  NewHeading();
  dir = {std::cos(targetAngle), std::sin(targetAngle)};
}

void ChaoticSpaceBody::Update() {
  float dt = engine::Time::deltaTime();
  timer -= dt;
  if (timer <= 0) NewHeading();
  float heading = std::atan2(dir.y, dir.x) * kDegrees;
  float target = targetAngle * kDegrees;
  // The shorter way; an exact half-turn counts as +180.
  float difference = engine::Mathf::DeltaAngle(heading, target);
  // At turnSpeed 180 and a frame of 1/60 s the turn is at most 3 degrees.
  float step = std::clamp(difference, -turnSpeed * dt, turnSpeed * dt);
  float next = (heading + step) / kDegrees;
  dir = {std::cos(next), std::sin(next)};
  engine::Vec3 p = transform()->position();
  p.x += dir.x * speed * dt;
  p.y += dir.y * speed * dt;
  // Setting the sign instead of flipping it leaves a body that already heads inward on its way.
  if (p.x < boundsMin.x) p.x = boundsMin.x, dir.x = std::fabs(dir.x);
  if (p.x > boundsMax.x) p.x = boundsMax.x, dir.x = -std::fabs(dir.x);
  if (p.y < boundsMin.y) p.y = boundsMin.y, dir.y = std::fabs(dir.y);
  if (p.y > boundsMax.y) p.y = boundsMax.y, dir.y = -std::fabs(dir.y);
  transform()->SetPosition(p);
  if (spinSpeed != 0) transform()->SetEulerAngles({0, 0, transform()->eulerAngles().z + spinSpeed * dt});
}

}  // namespace game
