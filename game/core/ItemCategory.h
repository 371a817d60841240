#pragma once
#include <cstdint>

namespace game {

// Catalogue category of an item.
enum class ItemCategory : int32_t {
  Prop = 0,
  Entity = 1,
  Firearm = 2,
  Melee = 3,
  Medicine = 4,
  Energetic = 5,
  Pyrotechnic = 6,
  Transport = 7,
  Cloth = 8,
  Contraption = 9,
};

}  // namespace game
