/*
 * Each TurnActive call flips one flag and pushes it to both objects, so text and indicator agree
 * afterwards, whatever state they began in.
 */
#include "game/items/devices/DisplayBehaviour.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void DisplayBehaviour::Reflect(engine::ComponentType& t) { t.Op("TurnActive", &DisplayBehaviour::TurnActive); }

void DisplayBehaviour::TurnActive() {
  isEnabled = !isEnabled;
  if (textObject) textObject->SetActive(isEnabled);
  if (indicator) indicator->SetActive(isEnabled);
}

}  // namespace game
