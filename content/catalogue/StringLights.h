#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kStringLightsId = 1752;

// The string lights on the props page: a batten with a sagging string of glowing bulbs,
// each copy in one colour picked at spawn. Pinned to a wall it dresses a scene.
void RegisterStringLights();

}  // namespace content
