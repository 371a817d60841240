#pragma once
#include <optional>
#include <string>

#include "game/photo/PhotoModePresetData.h"

namespace game {

// Reads and writes the preset file. A save goes through a temporary file that then
// replaces the old preset, so a failed or interrupted save leaves the old one whole.
class PhotoModePresetRepository {
 public:
  static constexpr const char* FileName = "photo-mode-preset.json";
  static std::string DefaultPath();

  static bool TryLoad(std::optional<PhotoModePresetData>& data);
  static bool TryLoad(const std::string& path, std::optional<PhotoModePresetData>& data);
  static bool TrySave(const PhotoModePresetData* data);
  static bool TrySave(const std::string& path, const PhotoModePresetData* data);
  static void TryDelete(const std::string& path);
};

}  // namespace game
