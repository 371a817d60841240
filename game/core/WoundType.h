#pragma once

namespace game {

// How a wound paints a body part.
enum class WoundType { Wound = 0, Critical = 1, Painting = 2, Zombie = 3, Burn = 4 };

}  // namespace game
