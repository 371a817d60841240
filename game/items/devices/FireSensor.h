#pragma once
#include "engine/object/Behaviour.h"
#include "game/items/devices/SensorBehaviour.h"

namespace game {

// Judges each new body under its sensor's beam.
class FireSensor : public engine::Behaviour {
 public:
  engine::Ref<SensorBehaviour> sensorBehaviour;

  static void Reflect(engine::ComponentType& t);

  void ValidateTarget();
};

}  // namespace game
