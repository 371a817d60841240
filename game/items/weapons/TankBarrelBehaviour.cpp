#include "game/items/weapons/TankBarrelBehaviour.h"

#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Physics2D.h"

namespace game {

void TankBarrelBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("FixBarrel", &TankBarrelBehaviour::FixBarrel);
  t.Op("ReleaseBarrel", &TankBarrelBehaviour::ReleaseBarrel);
  t.Op("AlignBarrel", &TankBarrelBehaviour::AlignBarrel);
  t.Op("Remount", &TankBarrelBehaviour::Remount);
}

void TankBarrelBehaviour::Start() {
  _transform = transform();
  if (!joint) return;
  joint->SetUseLimits(true);
  FixBarrel();
}

// The hinge counts its angle from the turn it was made at (the turret's turn less the
// barrel's); the barrel lies level with its turret at minus that turn.
void TankBarrelBehaviour::SetLimits(float value1, float value2) {
  if (!joint) return;
  float level = -joint->referenceAngle();
  joint->SetLimits({value1 + level, value2 + level});
}

// The hinge turns the barrel against its turret, so the lock is the barrel's own turn
// negated, read as a signed turn from a full turn below level up to a little past the
// raised limit. On a mirrored barrel a raise is a turn the other way: the window is
// mirrored, the lock is not.
float TankBarrelBehaviour::LockAngle() const {
  engine::Transform* t = transform();
  float b = std::fmod(t->localEulerAngles().z, 360.0f);
  if (b < 0) b += 360;
  float s = t->lossyScale().x < 0 ? -1.0f : 1.0f;
  if (s < 0) b = 360 - b;
  float limit = limitsRange.y + 5;
  return b <= limit ? -(b * s) : s * (360 - b);
}

// The hinge keeps its anchors where it was made: after a mirror it would pull the barrel
// back to the turret's old side, pointing backwards. Made again from the mirrored anchors,
// it counts from a new turn, and its limits move with that turn so the barrel stays held.
void TankBarrelBehaviour::Remount() {
  if (!joint) return;
  engine::JointAngleLimits2D held = joint->limits();
  float before = joint->referenceAngle();
  engine::Physics2D::SyncTransforms();
  engine::Rigidbody2D* barrel = joint->connectedBody();
  joint->SetConnectedBody(nullptr);
  joint->SetConnectedBody(barrel);
  float shift = joint->referenceAngle() - before;
  joint->SetLimits({held.min - shift, held.max - shift});
}

void TankBarrelBehaviour::FixBarrel() {
  float a = LockAngle();
  SetLimits(a, a);
}

}  // namespace game
