/*
 * Tells whether a number cast to one of these enums is a named value; the aperture and shutter
 * lists repeat the enumerators and must grow with them, while framing relies on its values being
 * contiguous.
 */
#include "game/photo/core/PhotoModeTypes.h"

#include <algorithm>
#include <array>

namespace game {

bool IsDefined(Aperture value) {
  static constexpr std::array<int32_t, 9> kAll{14, 20, 28, 40, 56, 80, 110, 160, 220};
  return std::ranges::find(kAll, static_cast<int32_t>(value)) != kAll.end();
}

bool IsDefined(ShutterSpeed value) {
  static constexpr std::array<int32_t, 12> kAll{-2, -1, 2, 4, 8, 15, 30, 60, 125, 250, 500, 1000};
  return std::ranges::find(kAll, static_cast<int32_t>(value)) != kAll.end();
}

bool IsDefined(PhotoFraming value) {
  auto v = static_cast<int32_t>(value);
  return v >= 0 && v <= 2;
}

}  // namespace game
