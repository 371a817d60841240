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

// The hinge turns the barrel against its turret, so the lock is the barrel's turn on the
// turret negated. Its own turn is read as a signed raise, from a full turn below level up to
// a little past the raised limit; on a mirrored barrel that raise is drawn, and turns its
// body, the other way round.
float TankBarrelBehaviour::LockAngle() const {
  engine::Transform* t = transform();
  float b = std::fmod(t->localEulerAngles().z, 360.0f);
  if (b < 0) b += 360;
  float raise = b <= limitsRange.y + 5 ? b : b - 360;
  float s = t->lossyScale().x < 0 ? -1.0f : 1.0f;
  return -(raise * s);
}

// The hinge keeps its anchors where it was made: after a mirror it would pull the barrel
// back to the turret's old side, pointing backwards, and after a resize to its old distance.
// Made again from where the barrel is now, it is locked there again, or left free. Only a
// change of size or mirror makes it again: made again each frame that a resize gizmo stays
// on the tank, a loaded barrel would sink a little each time.
void TankBarrelBehaviour::Remount() {
  if (!joint) return;
  engine::Vec3 scale = transform()->lossyScale();
  if (scale == mountedScale_) return;
  mountedScale_ = scale;
  engine::JointAngleLimits2D held = joint->limits();
  engine::Physics2D::SyncTransforms();
  engine::Rigidbody2D* barrel = joint->connectedBody();
  joint->SetConnectedBody(nullptr);
  joint->SetConnectedBody(barrel);
  if (held.min == held.max) FixBarrel();
  else ReleaseBarrel();
}

void TankBarrelBehaviour::FixBarrel() {
  float a = LockAngle();
  SetLimits(a, a);
}

}  // namespace game
