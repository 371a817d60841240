#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kCarId = 709;
inline constexpr int32_t kTankId = 710;

// Motor vehicles on the transport page: a car whose engine is switched by activation, and
// a tank with a track, a turret and a gun that burns out when its hull breaks.
void RegisterVehicles();

}  // namespace content
