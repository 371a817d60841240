#pragma once
#include <cstdint>
#include <string_view>

#include "engine/io/Image.h"

namespace game::FileLimits {

// The largest file of each kind the game reads whole from outside (the player's folders,
// files opened with the game, the web). Each is sized from what the game itself writes,
// with plenty of room, so that nothing the game made is ever refused while a file made to
// exhaust memory or stall the main thread is refused before it is read.
inline constexpr uint64_t kKiB = uint64_t{1} << 10;
inline constexpr uint64_t kMiB = uint64_t{1} << 20;

// A saved scene holds its objects' records, cut-away pixels, wound paint, printed photos
// (about 1.5 MB of Base64 each) and music players' sounds (up to kEmbeddedSoundBytes,
// a third larger as Base64). Byte arrays are written as decimal numbers, about 3.5
// characters a byte.
inline constexpr uint64_t kContraptionBytes = 64 * kMiB;
// An autosave is a saved scene with a small thumbnail and the camera.
inline constexpr uint64_t kAutosaveBytes = 64 * kMiB;
// A mod holds a PNG per part; a pack holds its members whole.
inline constexpr uint64_t kModBytes = 64 * kMiB;
// A map holds its pictures once each as Base64, its elements and a saved scene.
inline constexpr uint64_t kMapBytes = 64 * kMiB;
// The photo preset is 26 numbers, pretty printed: about 700 bytes.
inline constexpr uint64_t kPresetBytes = 64 * kKiB;
// The server settings are three switches.
inline constexpr uint64_t kServerSettingsBytes = 64 * kKiB;
// One page of workshop works, a tag list, a profile or a settings document.
inline constexpr uint64_t kWorkshopReplyBytes = 8 * kMiB;
// A cover picture or a weekly art, as downloaded or kept in the cover cache, and a
// picture the player picks for a mod, a map or a thumbnail (the decoder bounds its pixels
// as well).
inline constexpr uint64_t kCoverBytes = 16 * kMiB;
inline constexpr uint64_t kPictureBytes = 64 * kMiB;
// A music player's sound file, picked by the player or carried by a saved scene.
inline constexpr uint64_t kSoundBytes = 32 * kMiB;
// A picked sound up to this size travels inside the saved scene, so a shared scene plays
// it; a larger one is kept by file name in the game's music folder only.
inline constexpr uint64_t kEmbeddedSoundBytes = 8 * kMiB;

// The cap of a saved file by its ending (".bmod", ".bsave", ".bmap", ".bautosave").
inline constexpr uint64_t ForEnding(std::string_view ending) {
  if (ending == ".bmod") return kModBytes;
  if (ending == ".bsave") return kContraptionBytes;
  if (ending == ".bautosave") return kAutosaveBytes;
  return kMapBytes;
}

// Pictures whose size the game fixes are refused past twice that size on each side.
constexpr engine::ImageLimits Sized(int width, int height) {
  return {2 * width, 2 * height, int64_t{4} * width * height};
}
// Made at 1024x768; a picked thumbnail is scaled to 1024 on its longer side.
inline constexpr engine::ImageLimits kMapThumbnail = Sized(1024, 1024);
inline constexpr engine::ImageLimits kAutosaveThumbnail = Sized(640, 384);
// Workshop covers and weekly arts come from other players at any size. What decoding one
// allocates stays within these limits (a JPG is decoded at a reduced scale, so a phone
// photo of any size passes; a PNG is decoded whole, 64 MB at the most), and the picture is
// kept at no more than the size it is shown at: a card's cover at kCoverSide on its
// longer side (1 MB a card, so a page of twenty holds about 20 MB), an art at
// kWeeklyArtSide.
inline constexpr engine::ImageLimits kSharedPicture{4096, 4096, int64_t{4096} * 4096};
inline constexpr int kCoverSide = 512;
inline constexpr int kWeeklyArtSide = 1024;
// Mod pictures are decoded with the size hint 1024, icons with 512.
inline constexpr engine::ImageLimits kModTexture = Sized(1024, 1024);
inline constexpr engine::ImageLimits kModIcon = Sized(512, 512);
}  // namespace game::FileLimits
