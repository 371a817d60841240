#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// A body part's health and life. So far only the health values that loading item
// properties sets.
class LivingBehaviour : public engine::Behaviour {
 public:
  float health = 100.0f;
  float maxHealth = 100.0f;

  void SetMaxHealth(float value, bool restoreHealth) {
    maxHealth = value;
    if (restoreHealth) health = value;
  }
};

}  // namespace game
