#pragma once
#include <cstdint>

namespace content {

// Catalogue ids of the devices that push, pull, hold and power bodies.
inline constexpr int32_t kMagnetId = 1701;
inline constexpr int32_t kServoId = 1702;
inline constexpr int32_t kStabilizerId = 1703;
inline constexpr int32_t kImpulseGeneratorId = 1704;
inline constexpr int32_t kBatteryId = 1705;
inline constexpr int32_t kDetonatorId = 1706;

// The magnet, servo, stabiliser, impulse generator, battery and remote detonator.
void RegisterForceDevices();

}  // namespace content
