#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider2D.h"

namespace game {

// The hand and the weapon lie above the core and are only named here.
class HandBehaviour;
class HeldWeapon;

// What a hand needs to hold an item: who holds it, its weapon, where it is gripped and
// how the hand meets it.
class Thing : public engine::Behaviour {
 public:
  std::vector<engine::Ref<HandBehaviour>> hands;
  engine::Ref<HeldWeapon> weapon;
  // The object's own position when missing.
  engine::Ref<engine::Transform> grabPos;
  // Further colliders that stop colliding with the holding body while held.
  std::vector<engine::Ref<engine::Collider2D>> extraColliders;
  // The hand moves to the item instead of the item being pulled into the hand.
  bool moveHandToThing = false;
  float handAngle = 0.0f;  // degrees added to the hand's angle while holding

  engine::Vec3 GrabPosition() const { return grabPos ? grabPos->position() : transform()->position(); }
};

}  // namespace game
