#pragma once
#include <cstdint>

namespace content {

// The boss fights' items: two rewards that stay hidden in the spawn menu until their boss
// is beaten, and the charge that summons the moon boss.
inline constexpr int32_t kPumpkinLanternId = 257;
inline constexpr int32_t kMoonCandyId = 270;
inline constexpr int32_t kMoonSummoningChargeId = 275;

void RegisterBossItems();

}  // namespace content
