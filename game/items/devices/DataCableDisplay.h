#pragma once

namespace game {

// Whether the player has data cables shown, for the devices below the tools that show
// their sockets with them. ToolsManager (game/tools) derives from it and sets `active`
// while it runs.
class DataCableDisplay {
 public:
  static inline DataCableDisplay* active = nullptr;
  bool isVisibleDataWire = false;

  static bool Shown() { return active && active->isVisibleDataWire; }
};

}  // namespace game
