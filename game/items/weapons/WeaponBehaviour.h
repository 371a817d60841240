#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

namespace game {

// The ray-cast firearm. So far only the aim that other parts read.
class WeaponBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> barrel;
  // Degrees between the gun's right axis and its line of fire.
  float bulletAngle = 0.0f;
};

}  // namespace game
