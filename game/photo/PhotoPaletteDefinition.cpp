/*
 * Normalises a palette in place, without trimming colours beyond MaxColors.
 */
#include "game/photo/PhotoPaletteDefinition.h"

#include <algorithm>
#include <cctype>

namespace game {

void PhotoPaletteDefinition::Sanitize() {
  // all_of holds for an empty string, so that is replaced too.
  if (std::ranges::all_of(displayName, [](unsigned char c) { return std::isspace(c) != 0; })) displayName = "Palette";
  for (engine::Color& c : colors) c.a = 1.0f;
}

}  // namespace game
