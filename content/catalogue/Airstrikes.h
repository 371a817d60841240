#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kAirstrikeSignalId = 716;
inline constexpr int32_t kBombingSignalId = 717;
inline constexpr int32_t kSignalFlareId = 718;
inline constexpr int32_t kLightningSignalId = 1720;

// Signals on the explosives page: one calls a plane that strafes the spot, one a falling
// bomb, one a lightning bolt, and the flare only burns smoke and light.
void RegisterAirstrikes();

}  // namespace content
