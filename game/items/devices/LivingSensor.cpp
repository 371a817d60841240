/*
 * Turns the sensor's last hit into a signal, on if the hit object carries a LivingBehaviour and
 * off otherwise; without a hit the signal stays as it was.
 */
#include "game/items/devices/LivingSensor.h"

#include "engine/object/ComponentRegistry.h"
#include "game/living/LivingBehaviour.h"

namespace game {

void LivingSensor::Reflect(engine::ComponentType& t) { t.Op("ValidateTarget", &LivingSensor::ValidateTarget); }

void LivingSensor::ValidateTarget() {
  SensorBehaviour* sensor = sensorBehaviour.get();
  if (!sensor || !sensor->previousHit) return;
  if (sensor->previousHit->GetComponent<LivingBehaviour>()) sensor->CallSignal();
  else sensor->BreakSignal();
}

}  // namespace game
