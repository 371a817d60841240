#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// The blood of one body. So far only the amount and its fraction of a full body.
class LivingBleedingSystem : public engine::Behaviour {
 public:
  float maxBlood = 5000.0f;  // units of a full body
  float _blood = 0.0f;

  void Awake() override { _blood = maxBlood; }

  float MaxBlood() const { return maxBlood; }
  float BloodAmount() const { return _blood; }
  float BloodFraction() const { return maxBlood <= 0.0f ? 0.0f : _blood / maxBlood; }
};

}  // namespace game
