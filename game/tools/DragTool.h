#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// The move tool. So far only ending a drag, which destroyed objects and the world
// clearing need.
class DragTool : public engine::Behaviour {
 public:
  static inline DragTool* Instance = nullptr;
  // The object the player is dragging, or none.
  static inline engine::Ref<engine::GameObject> draggedObject;

  bool isDrag = false;
  // The object holding the drag joint of a drag while time runs.
  engine::Ref<engine::GameObject> dragger;
  // The object the dragged object hangs under during a drag while time is stopped.
  engine::Ref<engine::GameObject> pauseDragger;

  void Awake() override { Instance = this; }
  void OnDestroy() override;

  void EndDrag();
  void EndPauseDrag(bool isDraggedDestroyed);
  void ForceStopDrag();

 private:
  void FinishDrag();
};

}  // namespace game
