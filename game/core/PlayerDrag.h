#pragma once
#include "engine/object/GameObject.h"

namespace game {

// What the player's move tool holds, for the bodies, devices and weapons below the tools:
// they ask whether the player holds them, and a body being destroyed lets go of itself.
// DragTool (game/tools) derives from it and sets `active` while it lives.
class PlayerDrag {
 public:
  static inline engine::Ref<engine::GameObject> draggedObject;
  static inline PlayerDrag* active = nullptr;
  bool isDrag = false;
  // The held body's own rotation lock, given back when it is let go.
  bool savedFreezeRotation = false;

  virtual ~PlayerDrag() = default;

  static bool Holds(const engine::GameObject* object) { return object && draggedObject.get() == object; }

  virtual void EndDrag() = 0;
  virtual void EndPauseDrag(bool isDraggedDestroyed) = 0;
  virtual void ForceStopDrag() = 0;
};

}  // namespace game
