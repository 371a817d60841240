#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// A body that carries electricity. So far the voltage of the last physics step that
// cables read at their ends.
class ElectricConductor : public engine::Behaviour {
 public:
  float conductivity = 0.9f;
  float _currentVoltage = 0.0f;

  float currentVoltage() const { return _currentVoltage; }
};

}  // namespace game
