/*
 * Feeds its voltage into ElectricConductor::Propagate on each physics step while switched on.
 * Awake prepares the conductor that a source which is not isolated starts its spread from, and
 * Interact flips the switch and the indicator together.
 */
#include "game/core/ElectricSource.h"

#include "engine/object/ComponentRegistry.h"
#include "game/core/ElectricConductor.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void ElectricSource::Reflect(engine::ComponentType& t) { t.Op("Interact", &ElectricSource::Interact); }

void ElectricSource::Awake() {
  rb = GetComponent<engine::Rigidbody2D>();
  physical = GetComponent<PhysicalBehaviour>();
  // A conductor already on the object keeps its own conductivity.
  if (!isIsolated && !GetComponent<ElectricConductor>())
    gameObject()->AddComponent<ElectricConductor>()->conductivity = OwnConductivity;
}

void ElectricSource::Start() { ShowIndicator(); }

void ElectricSource::FixedUpdate() {
  if (isEnabled) ElectricConductor::Propagate(rb.get(), physical.get(), voltage, shockTime, !isIsolated);
}

void ElectricSource::Interact() {
  isEnabled = !isEnabled;
  ShowIndicator();
}

void ElectricSource::ShowIndicator() {
  if (engine::GameObject* shown = indicator.get()) shown->SetActive(isEnabled);
}

}  // namespace game
