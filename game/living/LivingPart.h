#pragma once
#include "engine/object/Behaviour.h"

namespace game {

class HumanoidBehaviour;

// The motor side of one body part. So far only the link to its body.
class LivingPart : public engine::Behaviour {
 public:
  engine::Ref<HumanoidBehaviour> humanBeh;
};

}  // namespace game

#include "game/living/HumanoidBehaviour.h"
