#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace game {

// A pixel-art palette of at most MaxColors opaque colours.
struct PhotoPaletteDefinition {
  static constexpr int MaxColors = 16;
  std::string displayName = "Palette";
  std::vector<engine::Color> colors;

  int Count() const { return std::min<int>(MaxColors, static_cast<int>(colors.size())); }
  // A blank name becomes "Palette"; every colour is made opaque.
  void Sanitize();
};

}  // namespace game
