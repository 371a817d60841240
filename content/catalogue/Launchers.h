#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kCrossbowId = 706;
inline constexpr int32_t kRocketLauncherId = 707;
inline constexpr int32_t kMortarId = 708;
inline constexpr int32_t kSyringeGunId = 731;

// Weapons that fire physical objects, on the firearms page: a crossbow shooting bolts, a
// rocket launcher with its loaded rocket fading back in, and a mortar lobbing shells whose
// force is set in its menu, and a syringe gun.
void RegisterLaunchers();

}  // namespace content
