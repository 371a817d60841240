#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kPistolId = 615;
inline constexpr int32_t kShotgunId = 616;
inline constexpr int32_t kRifleId = 617;
inline constexpr int32_t kAirsoftGunId = 1710;

// The firearms page: a pistol, a pump shotgun of eight pellets and a rifle whose rounds
// pass through soft things, and an airsoft gun; each fires once per activation and keeps
// firing in repeat mode.
void RegisterFirearms();

}  // namespace content
