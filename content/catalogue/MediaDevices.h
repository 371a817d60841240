#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kVideoCameraId = 801;
inline constexpr int32_t kTvId = 802;
inline constexpr int32_t kWallClockId = 803;
inline constexpr int32_t kDisplayId = 804;

// Screens, clocks and other small electric devices on the spawn menu's energetic page:
// a video camera with its monitor, a TV, a wall clock and a text display.
void RegisterMediaDevices();

}  // namespace content
