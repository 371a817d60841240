#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kPistolId = 615;
inline constexpr int32_t kShotgunId = 616;
inline constexpr int32_t kRifleId = 617;

// The firearms page: a pistol, a pump shotgun of eight pellets and a rifle whose rounds
// pass through soft things; each fires once per activation.
void RegisterFirearms();

}  // namespace content
