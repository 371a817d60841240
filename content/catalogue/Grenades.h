#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kFlashbangId = 701;
inline constexpr int32_t kImpulseGrenadeId = 702;
inline constexpr int32_t kNailGrenadeId = 703;
inline constexpr int32_t kSmokeGrenadeId = 704;
inline constexpr int32_t kNuclearBombId = 705;
// The nail grenade's nail, an item of its own so that sprayed nails are saved.
inline constexpr int32_t kNailId = 790;

// The gas puff that firearm gas rounds leave behind.
inline constexpr const char* kGasCloud = "Gas Cloud";

// Explosives with blasts of their own, on the explosives page: a flashbang, an impulse
// grenade, a nail grenade, a smoke grenade and the nuclear bomb with its ring.
void RegisterGrenades();

}  // namespace content
