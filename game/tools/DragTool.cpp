#include "game/tools/DragTool.h"

#include "engine/object/Runtime.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  DragTool::Instance = nullptr;
  DragTool::draggedObject.reset();
}, true);

void DestroyIfAlive(engine::Ref<engine::GameObject>& ref) {
  if (ref) engine::Object::Destroy(ref.get());
  ref.reset();
}
}  // namespace

void DragTool::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void DragTool::EndDrag() {
  isDrag = false;
  DestroyIfAlive(dragger);
  FinishDrag();
}

void DragTool::EndPauseDrag(bool isDraggedDestroyed) {
  engine::GameObject* dragged = draggedObject.get();
  if (!dragged) return;
  if (!isDraggedDestroyed)
    if (auto* physical = dragged->GetComponent<PhysicalBehaviour>())
      dragged->transform()->SetParent(physical->parent.get(), true);
  DestroyIfAlive(pauseDragger);
  isDrag = false;
  FinishDrag();
}

void DragTool::ForceStopDrag() {
  if (!draggedObject) return;
  if (dragger) EndDrag();
  EndPauseDrag(false);
}

void DragTool::FinishDrag() {
  engine::GameObject* dragged = draggedObject.get();
  draggedObject.reset();
  if (!dragged) return;
  if (auto* physical = dragged->GetComponent<PhysicalBehaviour>()) {
    physical->isDragged = false;
    physical->onDragEnded.Invoke();
  }
}

}  // namespace game
