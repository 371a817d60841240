#include "game/items/devices/FireSensor.h"

#include "engine/object/ComponentRegistry.h"
#include "game/core/FireDamage.h"

namespace game {

void FireSensor::Reflect(engine::ComponentType& t) { t.Op("ValidateTarget", &FireSensor::ValidateTarget); }

// Only a body that burns as the beam reaches it counts.
void FireSensor::ValidateTarget() {
  SensorBehaviour* sensor = sensorBehaviour.get();
  if (!sensor || !sensor->previousHit) return;
  auto* fire = sensor->previousHit->GetComponent<FireDamage>();
  if (fire && fire->isBurning) sensor->CallSignal();
  else sensor->BreakSignal();
}

}  // namespace game
