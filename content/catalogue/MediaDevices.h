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
inline constexpr int32_t kPhotoCameraId = 810;
inline constexpr int32_t kPrintedPhotoId = 811;

// Screens, clocks and sound devices on the spawn menu's energetic page: a video camera
// with its monitor, a TV, a wall clock, a text display, a music player, a radio and a
// note block; a photo camera on its tripod and the photo it prints (props page).
void RegisterMediaDevices();

}  // namespace content
