/*
 * Turns the sensor's last hit into a signal: metal raises it, and a hit of another material or
 * without a PhysicalBehaviour breaks it.
 */
#include "game/items/devices/MetalSensor.h"

#include "engine/object/ComponentRegistry.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void MetalSensor::Reflect(engine::ComponentType& t) { t.Op("ValidateTarget", &MetalSensor::ValidateTarget); }

void MetalSensor::ValidateTarget() {
  SensorBehaviour* sensor = sensorBehaviour.get();
  // With no hit recorded, the signal is left as it stands.
  if (!sensor || !sensor->previousHit) return;
  auto* physical = sensor->previousHit->GetComponent<PhysicalBehaviour>();
  if (physical && physical->materialType == MaterialType::Metal) sensor->CallSignal();
  else sensor->BreakSignal();
}

}  // namespace game
