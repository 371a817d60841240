#pragma once
#include "engine/io/Record.h"

namespace game {

// The switches the game's web service publishes, so online features can be turned off
// without a release. A missing key reads as false.
struct ServerSettings {
  bool isWeeklyArtsActive = false;
  bool isWebsiteWithModsActive = false;
  bool isReturnedToGP = false;
  BRELLOW_RECORD(ServerSettings, isWeeklyArtsActive, isWebsiteWithModsActive, isReturnedToGP)
};

}  // namespace game
