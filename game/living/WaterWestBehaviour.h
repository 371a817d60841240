#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace game {

class ClothBehaviour;
class PhysicalBehaviour;

// A life vest: in water it turns itself, and so its wearer, upright; worn it turns far
// harder than a loose one.
class WaterWestBehaviour : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::Ref<ClothBehaviour> clothBehaviour;
  // Torque per degree of tilt.
  float force = 3.5f;
  int32_t multiplierWhenWeared = 30;
  bool isWeared = false;

  void Update() override;
};

}  // namespace game
