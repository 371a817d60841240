#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace game {

// A container's portions as a saved scene keeps them: one line of text, an entry per
// portion of its liquid kind, how full it is (0 to 1) and its colour.
struct SavedPortion {
  int32_t id = 0;
  float fill = 1.0f;
  engine::Color color = engine::Color::white();
};

std::string FormatLiquidContents(const std::vector<SavedPortion>& portions);
// Entries that do not read (bad numbers, a fill outside 0 to 1 or not finite) are left
// out, each with a warning; colours are clamped to 0 to 1.
std::vector<SavedPortion> ParseLiquidContents(const std::string& text);

}  // namespace game
