#pragma once
#include <cstdint>

namespace game {

// What a physical object is made of; heat, conduction, magnets and cutting read it.
enum class MaterialType : int32_t { Other = 0, Wood = 1, Metal = 2, Flesh = 3, Brick = 4, Glass = 5 };

}  // namespace game
