#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// Leaves its parent a while after it starts (debris thrown off an item).
class DelayedUnParent : public engine::Behaviour {
 public:
  float delayTime = 1.0f;  // real seconds

  void Start() override;
};

}  // namespace game
