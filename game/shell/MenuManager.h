#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// The menu scene's controller. So far the test-build switch it publishes at creation.
class MenuManager : public engine::Behaviour {
 public:
  bool isTesterBuild = false;

  // True only in test builds; copied from the menu scene at its creation.
  static inline bool IsTesterBuild = false;

  void Awake() override { IsTesterBuild = isTesterBuild; }
};

}  // namespace game
