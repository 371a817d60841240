/*
 * Tints toggleSprite from a bool and passes the change on to other toggles, each of the two
 * handlers acting on one value and ignoring the other. OnEnable takes the state from the toggle
 * itself, so a change made while this was disabled still shows.
 */
#include "game/tools/DynamicToggleColor.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

namespace game {

void DynamicToggleColor::Reflect(engine::ComponentType& t) {
  t.Op("ChangeColor", &DynamicToggleColor::ChangeColor);
  t.Op("DisableOtherOnTrue", &DynamicToggleColor::DisableOtherOnTrue);
  t.Op("EnableOtherOnFalse", &DynamicToggleColor::EnableOtherOnFalse);
}

void DynamicToggleColor::FindToggle() {
  // An assigned toggle is kept; the lookup repeats on enable in case Awake found none.
  if (!toggleToCheck) toggleToCheck = GetComponent<engine::Toggle>();
}

void DynamicToggleColor::Awake() { FindToggle(); }

void DynamicToggleColor::OnEnable() {
  FindToggle();
  if (toggleToCheck) ChangeColor(toggleToCheck->isOn());
}

void DynamicToggleColor::ChangeColor(bool value) {
  if (toggleSprite) toggleSprite->color = value ? enabledColor : disabledColor;
}

void DynamicToggleColor::DisableOtherOnTrue(bool value) {
  if (!value) return;
  for (auto& toggle : disableOtherToggles)
    if (toggle) toggle->SetIsOn(false);
}

void DynamicToggleColor::EnableOtherOnFalse(bool value) {
  if (value) return;
  for (auto& toggle : enableOtherToggles)
    if (toggle) toggle->SetIsOn(true);
}

}  // namespace game
