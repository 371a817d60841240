#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"

// The input is the preference file as found in the data folder at start.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    auto dir = std::filesystem::temp_directory_path() / ("fuzz_prefs-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::Paths::SetPersistentDataPath(dir);
    return dir;
  }();
  engine::Files::WriteBytes(engine::Prefs::filePath(), std::span(data, size));
  engine::Prefs::Reload();
  engine::Prefs::GetInt("a");
  engine::Prefs::GetFloat("b");
  engine::Prefs::GetString("c");
  // What was read must survive a save and a load unchanged.
  engine::Prefs::SetInt("fuzz.touched", 1);
  std::string before = engine::Prefs::GetString("c") + std::to_string(engine::Prefs::GetInt("a"));
  if (engine::Prefs::Save()) {
    engine::Prefs::Reload();
    std::string after = engine::Prefs::GetString("c") + std::to_string(engine::Prefs::GetInt("a"));
    if (before != after || engine::Prefs::GetInt("fuzz.touched") != 1) __builtin_trap();
  }
  return 0;
}
