#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// An effect that takes its holder with it: when it goes, its parent's object goes too.
class ParticleParentDestroy : public engine::Behaviour {
 public:
  void OnDestroy() override;
};

}  // namespace game
