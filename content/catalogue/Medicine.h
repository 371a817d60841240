#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kAdrenalineSyringeId = 850;
inline constexpr int32_t kBoneRemovalSyringeId = 851;
inline constexpr int32_t kFreezingSyringeId = 852;
inline constexpr int32_t kHealingSyringeId = 853;
inline constexpr int32_t kInvulnerabilitySyringeId = 854;
inline constexpr int32_t kBloodSyringeId = 855;
inline constexpr int32_t kNitroglycerineSyringeId = 856;
inline constexpr int32_t kPoisonSyringeId = 857;
inline constexpr int32_t kRegenerationSyringeId = 858;
inline constexpr int32_t kSeparatingSyringeId = 859;
inline constexpr int32_t kAcidSyringeId = 860;
inline constexpr int32_t kKnockoutSyringeId = 861;
inline constexpr int32_t kBreakableHealingSyringeId = 862;
inline constexpr int32_t kZombieSyringeId = 1955;

// Syringes on the medicine page: each needle carries one effect into the part it stabs;
// the breakable one also shatters into every part close by when shot.
void RegisterMedicine();

}  // namespace content
