#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kKnifeId = 727;
inline constexpr int32_t kSwordId = 728;
inline constexpr int32_t kChainsawId = 729;
inline constexpr int32_t kSoulStaffId = 730;

// Blades on the melee page: a knife and a sword that stab into bodies, and the chainsaw
// that cuts through them while its motor runs; the soul staff and its beam.
void RegisterBlades();

}  // namespace content
