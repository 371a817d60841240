#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// Marks an effect that distorts the screen: while it is active the main camera draws the
// screen copy it reads.
class ScreenCopyUser : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
