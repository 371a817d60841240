#pragma once
#include <string>

#include "engine/base/Result.h"

namespace engine {

// The key-value preference store: "prefs.json" in the persistent data folder, loaded on
// first use and written atomically by Save() (the application also saves at quit).
// A key holds one type; reading it as another type gives the default. Thread-safe.
class Prefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the file when something changed since the last load or save. A failed write
  // leaves the old file as it was and logs an error.
  static Status Save();
  // Forgets unsaved changes and reads the file again, as a restart would.
  static void Reload();
  // The file the store reads and writes.
  static std::string filePath();
};

}  // namespace engine
