#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// The program's command line:
//   --headless          offscreen video, dummy audio
//   --frames N          quit after N frames
//   --fixed-time        every frame advances exactly 1/60 s
//   --seed N            random seed
//   --scene NAME        first scene
//   --data-dir DIR      persistent data folder
//   --screenshot PATH   the last frame as PNG, written at exit
//   FILE...             files opened with the game
struct CommandLine {
  bool headless = false;
  int frames = -1;
  bool fixedTime = false;
  std::optional<uint32_t> seed;
  std::string scene;
  std::string dataDir;
  std::string screenshot;
  std::vector<std::string> files;
  bool help = false;

  static Result<CommandLine> Parse(const std::vector<std::string>& args);
  static Result<CommandLine> Parse(int argc, char** argv);
  static const char* Usage();
};

}  // namespace engine
