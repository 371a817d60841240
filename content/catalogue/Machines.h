#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kPropellerId = 1730;
inline constexpr int32_t kBoatId = 1731;
inline constexpr int32_t kBlenderId = 1732;

// The propeller, the boat and the blender.
void RegisterMachines();

}  // namespace content
