#pragma once

namespace game {

// Keeps the sandbox from reacting to touches while photo mode is open. So far only
// ending what the player was doing and switching the world tools off and back on.
class PhotoModeGameplayLock {
 public:
  // Ends a drag and closes the context menu; the pointer ray stops reaching objects and
  // the selection rectangle stops working, their earlier values remembered.
  void EndInProgressInteractions();
  // Puts the remembered switches back.
  void Release();
  bool IsHeld() const { return held_; }

 private:
  bool held_ = false;
  bool savedIgnoreObjectsDetecting_ = false;
  bool savedCanWork_ = true;
};

}  // namespace game
