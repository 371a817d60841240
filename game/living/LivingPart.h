#pragma once
#include "engine/object/Behaviour.h"

namespace game {

class HumanoidBehaviour;

// The motor side of one body part. So far only the link to its body.
class LivingPart : public engine::Behaviour {
 public:
  engine::Ref<HumanoidBehaviour> humanBeh;

  // Paints the torn joint of a part that broke off; the wound comes with the joints.
  void PaintPartConnection() {}
};

}  // namespace game

#include "game/living/HumanoidBehaviour.h"
