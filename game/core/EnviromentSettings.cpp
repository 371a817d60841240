/*
 * Applies scene-wide display choices to cables, pins, weather objects and the world light. The
 * cable switch goes through ChangeRopeDisplaying, which records the choice and passes it to
 * SetWiresActive, and that walks the wires and pins registered with ActionManager. Effects and the
 * light are optional, and a missing one is skipped.
 */
#include "game/core/EnviromentSettings.h"

#include "game/core/ActionManager.h"
#include "game/core/BodyLink.h"

namespace game {

namespace {
constexpr int kWeatherRain = 1;
constexpr int kWeatherSnow = 2;

void SetShown(engine::GameObject* go, bool value) {
  if (go) go->SetActive(value);
}
}  // namespace

void EnviromentSettings::Reflect(engine::ComponentType& t) {
  t.Op("ChangeRopeDisplaying", &EnviromentSettings::ChangeRopeDisplaying);
  t.Op("SetWiresActive", &EnviromentSettings::SetWiresActive);
  t.Op("SetSnowActive", &EnviromentSettings::SetSnowActive);
  t.Op("SetWeatherType", &EnviromentSettings::SetWeatherType);
  t.Op("SetLightIntensity", &EnviromentSettings::SetLightIntensity);
}

void EnviromentSettings::Awake() {
  Instance = this;
  canHideRope = true;
}

void EnviromentSettings::OnDestroy() {
  // Cleared only if still registered, so destroying a replaced component does not drop its
  // successor.
  if (Instance == this) Instance = nullptr;
}

void EnviromentSettings::ChangeRopeDisplaying(bool value) {
  if (!canHideRope) return;
  isRopeHidden = !value;
  SetWiresActive(value);
}

void EnviromentSettings::SetWiresActive(bool value) {
  ActionManager* registry = ActionManager::Instance();
  if (!registry) return;
  for (const auto& ref : registry->createdWires) {
    BodyLink* wire = BodyLink::Of(ref);
    // References that no longer give a link are passed over, along with the wires that keep their
    // own state.
    if (!wire || wire->isLocallyDisabledDisplay || wire->isDataWire()) continue;
    wire->carrier()->SetActive(value);
  }
  for (const auto& ref : registry->createdPins) {
    BodyLink* pin = BodyLink::Of(ref);
    if (!pin || pin->isLocallyDisabledDisplay) continue;
    pin->carrier()->SetActive(value);
  }
}

void EnviromentSettings::SetSnowActive(bool value) { SetShown(snow.get(), value); }

void EnviromentSettings::SetWeatherType(int value) {
  // Both go off first, so rain and snow are not shown together and an unknown value leaves clear
  // weather.
  SetShown(rain.get(), false);
  SetShown(snow.get(), false);
  if (value == kWeatherSnow) SetShown(snow.get(), true);
  else if (value == kWeatherRain) SetShown(rain.get(), true);
}

void EnviromentSettings::SetLightIntensity(float value) {
  // A value of 50 gives an intensity of 0.5.
  if (worldLight) worldLight->intensity = value / 100.0f;
}

}  // namespace game
