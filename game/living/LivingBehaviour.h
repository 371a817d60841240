#pragma once
#include <algorithm>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "game/living/WoundBehaviour.h"

namespace game {

class LivingPart;

// A body part's health and life. So far the health values that loading item properties
// sets, the oxygen, the link to the part's body that the inspector reads, the
// protections that fire and breaking ask about, and the entry points they call.
class LivingBehaviour : public engine::Behaviour {
 public:
  float health = 100.0f;
  float maxHealth = 100.0f;
  float oxygen = 100.0f;
  bool isZombie = false;
  bool isImmortal = false;
  bool isUnderwaterBreathing = false;
  bool isFireproof = false;
  bool isCanBurn = true;
  // Set by the part's LivingPart.
  engine::Ref<LivingPart> livingPart;
  engine::Ref<WoundBehaviour> woundBehaviour;
  // The running burn painting, which the fire stops.
  engine::Coroutine stagePaintingCoroutine;
  // Put on the clothes this part wears where it is wounded.
  engine::Ref<engine::GameObject> woundDecal;

  void SetMaxHealth(float value, bool restoreHealth) {
    maxHealth = value;
    if (restoreHealth) health = value;
  }

  // So far health only goes down, to 0 at the least.
  void Damage(float damage, bool useMultiplier, bool useDivider, bool startBleeding, float bleedMultiplier) {
    if (isImmortal) return;
    health = std::max(0.0f, health - damage);
  }
  // The skin's answer to a touch of something at `temperature`; burn marks come with the
  // burn painting.
  void ContactBurn(engine::Vec2 point, float temperature, float deltaTime) {}
  // The part caught fire; the burn painting starts here once it exists.
  void StartBurning() {}
};

}  // namespace game

// Last, so that every user of a living part sees its whole body structure.
#include "game/living/LivingPart.h"
