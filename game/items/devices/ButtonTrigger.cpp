#include "game/items/devices/ButtonTrigger.h"

namespace game {

// Calls the source only while its state differs from the plate's, not every frame.
void ButtonTrigger::Update() {
  if (!source || !sliderJoint2D) return;
  bool pressed = sliderJoint2D->jointTranslation() < activateThreshold;
  if (pressed != source->isActivated) source->TurnSignal(false);
}

}  // namespace game
