#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kDroneId = 724;
inline constexpr int32_t kClawDroneId = 725;

// Drones on the transport page: activation starts their rotors and they hover at the
// height set in their menu; "Control" in the menu flies them with the remote control.
// The claw drone's claw grabs what it closes on.
void RegisterDrones();

}  // namespace content
