#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/editors/EditorPointer.h"

namespace game {

class MapElement;

// One corner handle of a map element: dragging it resizes the element while the
// opposite corner stays put.
class MapElementResizeHandle : public engine::Behaviour, public EditorPointerTarget {
 public:
  engine::Ref<MapElement> mapElement;
  // 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right.
  int handleIndex = 0;
  bool isDragging = false;

  void OnPointerPress(engine::Vec3 pointer) override;
  int PointerPriority() const override { return 1; }
  void OnPointerDrag(engine::Vec3 pointer) override;
  void OnPointerRelease() override;
};

}  // namespace game
