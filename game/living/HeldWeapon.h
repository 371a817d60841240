#pragma once
#include "engine/object/Object.h"

namespace game {

class HandBehaviour;

// The part of a weapon that a hand fills in when it takes or drops it. Weapons sit above
// living (items/weapons); WeaponBehaviour derives from this, so hands and the fighting mode
// reach the holding hand without knowing the gun.
class HeldWeapon {
 public:
  virtual ~HeldWeapon() = default;

  // The hand that holds the weapon, none when it lies free.
  engine::Ref<HandBehaviour> grabbingHand;
};

}  // namespace game
