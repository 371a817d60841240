#pragma once
#include "game/scene/AutoSaveData.h"

namespace game {

// Restores an autosave in the scene the menu opens for it. So far the static hand-off
// slot the menu fills before loading the scene.
class AutosaveLoader {
 public:
  static inline bool isLoading = false;
  static inline AutoSaveData dataLoad;

  static void PrepareToLoad(const AutoSaveData& data) {
    dataLoad = data;
    isLoading = true;
  }
};

}  // namespace game
