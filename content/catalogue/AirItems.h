#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kWingId = 601;
inline constexpr int32_t kParachuteCrateId = 602;
inline constexpr int32_t kUmbrellaId = 603;

// The items that ride on the air, on the spawn menu's transport page: a wing, a crate
// with a parachute that opens by itself, and an umbrella opened by activation.
void RegisterAirItems();

}  // namespace content
