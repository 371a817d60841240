#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// One portion of liquid. So far only the count of enabled portions in the scene, which
// decides whether liquids are drawn at all.
class LiquidBehaviour : public engine::Behaviour {
 public:
  static inline int ActiveCount = 0;

  void OnEnable() override { ++ActiveCount; }
  void OnDisable() override { --ActiveCount; }
};

}  // namespace game
