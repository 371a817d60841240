#include "game/items/weapons/TankBarrelBehaviour.h"

#include <cmath>

#include "engine/object/ComponentRegistry.h"

namespace game {

void TankBarrelBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("FixBarrel", &TankBarrelBehaviour::FixBarrel);
  t.Op("ReleaseBarrel", &TankBarrelBehaviour::ReleaseBarrel);
  t.Op("AlignBarrel", &TankBarrelBehaviour::AlignBarrel);
}

void TankBarrelBehaviour::Start() {
  _transform = transform();
  if (!joint) return;
  joint->SetUseLimits(true);
  FixBarrel();
}

void TankBarrelBehaviour::SetLimits(float value1, float value2) {
  if (joint) joint->SetLimits({value1, value2});
}

float TankBarrelBehaviour::LockAngle() const {
  engine::Transform* t = transform();
  float b = t->localEulerAngles().z;
  float limit = limitsRange.y + 5;
  if (!t->parent()) {
    b = std::fmod(b, 360.0f);
    if (b < 0) b += 360;
    float s = t->lossyScale().x < 0 ? -1.0f : 1.0f;
    if (s < 0) b = 360 - b;
    return b <= limit ? -(b * s) : s * (360 - b);
  }
  float x = t->lossyScale().x;
  return b <= limit ? -(b * x) : (360 - b) * x;
}

void TankBarrelBehaviour::FixBarrel() {
  float a = LockAngle();
  SetLimits(a, a);
}

}  // namespace game
