/*
 * Flips a lamp's lit state and passes it to the bulb and glow, skipping whichever is unset.
 */
#include "content/catalogue/LampSwitch.h"

namespace content {

void LampSwitch::Reflect(engine::ComponentType& t) { t.Op("Toggle", &LampSwitch::Toggle); }

void LampSwitch::Toggle() {
  isOn = !isOn;
  Show();
}

void LampSwitch::Show() {
  if (bulb) bulb->color = isOn ? onColor : offColor;
  if (glow) glow->SetActive(isOn);
}

}  // namespace content
