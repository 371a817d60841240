#pragma once
#include <string>

namespace game {

// Where mod files live and how their pictures are read.
class ItemSaving {
 public:
  // The square size mod pictures are decoded with.
  static constexpr int textureSize = 1024;
  static constexpr const char* ending = ".bmod";
  // The persistent data folder + "/Mods/".
  static std::string path();
};

}  // namespace game
