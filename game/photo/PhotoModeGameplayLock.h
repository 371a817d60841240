#pragma once
#include "engine/object/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Keeps the sandbox from reacting to touches while photo mode is open: a transparent
// full-screen canvas takes every touch that photo mode's own interface leaves, the world
// tools are switched off and whatever the player was doing ends.
class PhotoModeGameplayLock {
 public:
  // Builds the blocker under the owner and locks the world tools; nothing when held.
  void Acquire(engine::Transform* owner, int sortingOrder);
  // Ends a drag and closes the context menu; the pointer ray stops reaching objects and
  // the selection rectangle stops working, their earlier values remembered.
  void EndInProgressInteractions();
  // Puts the remembered switches back and removes the blocker.
  void Release();
  bool IsHeld() const { return held_; }
  engine::GameObject* Blocker() const { return blocker_.get(); }

 private:
  bool held_ = false;
  bool savedIgnoreObjectsDetecting_ = false;
  bool savedCanWork_ = true;
  engine::Ref<engine::GameObject> blocker_;
};

}  // namespace game
