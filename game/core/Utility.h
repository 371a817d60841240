#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Result.h"

namespace game {

// Small operations shared across the game: versions, sizes in text, colour lookup.
class Utility {
 public:
  // The running game's version, written into every saved record.
  static std::string GetGameVersion();

  // Part-by-part comparison of dotted versions, the gate of every saved-file reader.
  // A saved "2.x"/"3.x" compared with a "0."-target is read as "0.2.x"/"0.3.x"; parts
  // that are missing or not numbers count as 0.
  static bool IsVersionGreaterOrEqual(const std::string& savedVersion, const std::string& targetVersion);
  static std::vector<int> ParseVersion(const std::string& version);
  static std::string IntArrayToString(const std::vector<int>& parts);

  // Index of the first colour within 1e-5 (RGBA distance) of `color`, else -1.
  static int GetColorIndex(const std::vector<engine::Color>& colors, engine::Color color);
  static std::string CapitalizeFirstLetter(const std::string& text);

  // "1023 B", "1.00 KB" ... "1024.00 TB".
  static std::string FormatFileSize(int64_t bytes);
  // The inverse of FormatFileSize; the error text says what was wrong with the input.
  static engine::Result<int64_t> ParseFileSize(const std::string& formattedSize);

  // A copy of the list, or nothing when it is empty, so empty lists are left out of
  // saved records.
  template <typename T>
  static std::vector<T> NullListIfEmpty(const std::vector<T>& list) {
    return list;
  }
};

}  // namespace game
