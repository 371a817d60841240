#pragma once
#include "engine/object/Behaviour.h"

namespace game {

class LivingPart;

// A body part's health and life. So far the health values that loading item properties
// sets, the oxygen and the link to the part's body that the inspector reads.
class LivingBehaviour : public engine::Behaviour {
 public:
  float health = 100.0f;
  float maxHealth = 100.0f;
  float oxygen = 100.0f;
  // Set by the part's LivingPart.
  engine::Ref<LivingPart> livingPart;

  void SetMaxHealth(float value, bool restoreHealth) {
    maxHealth = value;
    if (restoreHealth) health = value;
  }
};

}  // namespace game

// Last, so that every user of a living part sees its whole body structure.
#include "game/living/LivingPart.h"
