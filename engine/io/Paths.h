#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

// Where the game keeps its files. Both folders are created on first use.
class Paths {
 public:
  // The persistent data folder: the folder set here (the app passes --data-dir), else the
  // environment variable BRELLOW_DATA_DIR, else $XDG_DATA_HOME/Brellow or
  // ~/.local/share/Brellow.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(const std::filesystem::path& dir);
  // Bumped whenever the persistent data folder changes, so stores loaded from the old
  // folder can tell they are stale.
  static uint64_t persistentDataGeneration();

  // A cache that may survive between runs but that the system may empty at any time:
  // a per-user folder under the system's temporary folder unless set.
  static std::string temporaryCachePath();
  static void SetTemporaryCachePath(const std::filesystem::path& dir);

  // The one cleaner for names that become part of a path (save, map, mod, download and
  // cache names). Drops path separators, "..", control characters, characters that
  // other file systems reserve and invalid UTF-8; trims dots and spaces at the ends;
  // guards device names; caps the length. Never returns an empty name ("Untitled").
  static std::string SanitizeFileName(std::string_view name);
  // Whether the name names one entry right inside a folder as it stands: not "." or
  // "..", and no path separator. Unlike SanitizeFileName it changes nothing, for callers
  // that refuse a name instead of cleaning it.
  static bool IsPlainName(std::string_view name);
  // The file name without its folder and its last ending ("a/b.bmod" gives "b").
  static std::string Stem(const std::filesystem::path& path);
  // folder/name, or an error when the resolved path (symbolic links followed) would not
  // lie inside folder.
  static Result<std::string> ResolveInside(const std::filesystem::path& folder, std::string_view name);
};

}  // namespace engine
