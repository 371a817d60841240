/*
 * Loads and saves the preset file, answering false and logging a warning where reading or writing
 * fails. A save writes a ".tmp" file, moves the old preset to ".bak", moves the new one into place
 * and then drops the backup. The steps must keep that order, because each failure is undone from
 * the file that the step before left behind.
 */
#include "game/photo/PhotoModePresetRepository.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/core/FileLimits.h"

namespace game {

namespace fs = std::filesystem;

namespace {
bool IsBlank(const std::string& s) {
  return std::ranges::all_of(s, [](unsigned char c) { return std::isspace(c) != 0; });
}

// Turns the error code into an exception, so that one catch in TrySave handles failed renames and
// failed writes alike.
void Rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) throw std::runtime_error(ec.message());
}
}  // namespace

std::string PhotoModePresetRepository::DefaultPath() {
  return (fs::path(engine::Paths::persistentDataPath()) / FileName).string();
}

bool PhotoModePresetRepository::TryLoad(std::optional<PhotoModePresetData>& data) { return TryLoad(DefaultPath(), data); }

bool PhotoModePresetRepository::TryLoad(const std::string& path, std::optional<PhotoModePresetData>& data) {
  // Cleared first, so each false return leaves the caller with no data.
  data.reset();
  if (IsBlank(path) || !engine::Files::IsFile(path)) return false;
  auto text = engine::Files::ReadText(path, FileLimits::kPresetBytes);
  if (!text) {
    engine::Log::Warning("[PhotoMode] Could not load saved preset: " + text.error());
    return false;
  }
  data = PhotoModePresetData::FromJson(text.value());
  if (!data) {
    engine::Log::Warning("[PhotoMode] Saved preset is corrupt or unsupported; using defaults.");
    return false;
  }
  return true;
}

bool PhotoModePresetRepository::TrySave(const PhotoModePresetData* data) { return TrySave(DefaultPath(), data); }

bool PhotoModePresetRepository::TrySave(const std::string& path, const PhotoModePresetData* data) {
  if (!data || IsBlank(path)) return false;
  std::string tmp = path + ".tmp", bak = path + ".bak";
  bool saved = false;
  try {
    fs::path folder = fs::path(path).parent_path();
    // A bare file name has an empty parent path and needs no folder.
    if (!folder.empty())
      if (engine::Status s = engine::Files::CreateDirectory(folder); !s) throw std::runtime_error(s.error());
    if (engine::Status s = engine::Files::WriteText(tmp, data->ToJson()); !s) throw std::runtime_error(s.error());
    if (engine::Files::IsFile(path)) {
      // The old preset stays whole, as the backup, until the new one is in place.
      Rename(path, bak);
      try {
        Rename(tmp, path);
      } catch (...) {
        // Puts the old preset back, then rethrows so that the outer catch logs the failure and
        // saved stays false.
        Rename(bak, path);
        throw;
      }
      TryDelete(bak);
    } else {
      Rename(tmp, path);
    }
    saved = true;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[PhotoMode] Could not save preset: ") + e.what());
  }
  // After a success the file has already been renamed away and this does nothing; after a failure
  // it removes the leftover.
  TryDelete(tmp);
  return saved;
}

void PhotoModePresetRepository::TryDelete(const std::string& path) {
  if (IsBlank(path)) return;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) fs::remove(path, ec);
}

}  // namespace game
