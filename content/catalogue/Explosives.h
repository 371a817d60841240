#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kBombId = 608;
inline constexpr int32_t kTimedChargeId = 609;
inline constexpr int32_t kImpactGrenadeId = 610;

// The explosives page: a bomb that goes off two seconds after activation, a charge with a
// countdown set in its number parameter, and a grenade that bursts on a hard hit.
void RegisterExplosives();

}  // namespace content
