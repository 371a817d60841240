#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kThrusterId = 604;
inline constexpr int32_t kGyroscopeId = 605;
inline constexpr int32_t kMotorWheelId = 606;
inline constexpr int32_t kFlyingRocketId = 607;

// Drives for contraptions on the transport page: a thruster, a gyroscope, a motor wheel on
// its axle block and a flying rocket; each set in motion by activation, with its strength
// in its number parameter.
void RegisterDriveItems();

}  // namespace content
