/*
 * Each setter forwards its value to the registered autosave service, if there is one; only the
 * enabled switch is also stored here.
 */
#include "game/core/AutosaveSettings.h"

namespace game {

void AutosaveSettings::SetAutosaveEnabled(bool value) {
  AutosaveEnabled = value;
  if (service) service->ApplyAutosaveEnabled(value);
}

void AutosaveSettings::SetAutosaveInterval(float minutes) {
  if (service) service->ApplyAutosaveInterval(minutes);
}

void AutosaveSettings::SetAutosaveLimit(int32_t count) {
  if (service) service->ApplyAutosaveLimit(count);
}

}  // namespace game
