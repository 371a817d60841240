#pragma once

namespace game {

// What kind of build runs. The menu (MenuManager, game/shell) copies it from its scene at
// creation and keeps it under its own name; the settings screen below the menu reads it.
class BuildInfo {
 public:
  // True only in test builds.
  static inline bool IsTesterBuild = false;
};

}  // namespace game
