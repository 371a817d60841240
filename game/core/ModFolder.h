#pragma once
#include <string>

namespace game {

// Where mod files live and how their pictures are decoded. The spawn menu, the spawner
// and the drag cells read mods below the editor that writes them: ItemSaving
// (game/editors) derives from this class, so these keep their names there.
class ModFolder {
 public:
  // The square size mod pictures are decoded with.
  static constexpr int textureSize = 1024;
  static constexpr const char* ending = ".bmod";
  // The persistent data folder + "/Mods/".
  static std::string path();
};

}  // namespace game
