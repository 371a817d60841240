#pragma once
#include "engine/object/Behaviour.h"
#include "game/living/LivingBleedingSystem.h"

namespace game {

class LivingBehaviour;

// One humanoid body as a whole. So far only its main part and its blood.
class HumanoidBehaviour : public engine::Behaviour {
 public:
  // The main part: its death is the body's death.
  engine::Ref<LivingBehaviour> mainLivingBehaviour;
  engine::Ref<LivingBleedingSystem> bleedingSystem;
};

}  // namespace game

#include "game/living/LivingBehaviour.h"
