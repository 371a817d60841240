#pragma once
#include "engine/io/Record.h"

namespace game {

// A colour without alpha, as saved records and mod files keep it.
struct ParameterColor {
  float r = 0.0f, g = 0.0f, b = 0.0f;
  BRELLOW_RECORD(ParameterColor, r, g, b)
};

}  // namespace game
