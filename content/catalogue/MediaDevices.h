#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kVideoCameraId = 801;
inline constexpr int32_t kTvId = 802;
inline constexpr int32_t kWallClockId = 803;
inline constexpr int32_t kDisplayId = 804;
inline constexpr int32_t kMusicPlayerId = 807;
inline constexpr int32_t kRadioId = 808;
inline constexpr int32_t kNoteBlockId = 809;

// Screens, clocks and sound devices on the spawn menu's energetic page: a video camera
// with its monitor, a TV, a wall clock, a text display, a music player, a radio and a
// note block.
void RegisterMediaDevices();

}  // namespace content
