#pragma once
#include "engine/io/Record.h"

namespace game {

// A mod's physical properties of one object.
struct SinglePropertyData {
  float mass = 0.0f;
  float gravity = 0.0f;
  float health = 0.0f;
  // True when missing, so a mod written without the flag keeps its objects.
  bool enabled = true;
  BRELLOW_RECORD(SinglePropertyData, mass, gravity, health, enabled)
};

}  // namespace game
