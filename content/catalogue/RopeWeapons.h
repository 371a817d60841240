#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kHarpoonId = 719;
inline constexpr int32_t kHookGunId = 720;
inline constexpr int32_t kTaserId = 721;
inline constexpr int32_t kStunBatonId = 722;
inline constexpr int32_t kFlamethrowerId = 723;
inline constexpr int32_t kFlailId = 726;

// A burst of blue-white sparks: where electricity jumps into what it strikes.
inline constexpr const char* kElectricSpark = "Electric Spark";

// Rope weapons and stunners on the firearms page: the harpoon with its bladed hook, the
// hook gun, the taser firing a dart on a line, the stun baton, the flamethrower and the flail.
void RegisterRopeWeapons();

}  // namespace content
