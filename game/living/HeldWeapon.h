#pragma once
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

namespace game {

class BackpackBehaviour;
class HandBehaviour;

// The part of a weapon that a hand fills in when it takes or drops it. Weapons sit above
// living (items/weapons); WeaponBehaviour derives from this, so hands and the fighting mode
// reach the holding hand without knowing the gun.
class HeldWeapon {
 public:
  virtual ~HeldWeapon() = default;

  // The hand that holds the weapon, none when it lies free.
  engine::Ref<HandBehaviour> grabbingHand;

  // What a fighter aims with: the gun itself, its muzzle (none: the gun's own position) and
  // the degrees between the gun's right axis and its line of fire.
  virtual engine::Transform* WeaponTransform() const = 0;
  virtual engine::Transform* Muzzle() const { return nullptr; }
  virtual float BulletAngle() const { return 0.0f; }
  // The backpack whose socket holds the weapon, none when it hangs on no backpack.
  engine::Ref<BackpackBehaviour> connectedBackpack;
};

}  // namespace game
