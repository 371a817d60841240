#pragma once
#include "engine/object/Behaviour.h"
#include "game/editors/EditorPointer.h"

namespace game {

// Marks an item-editor point the player can place: a press on it puts the item editor's
// move gizmo on it.
class MovableElement : public engine::Behaviour, public EditorPointerTarget {
 public:
  void OnPointerPress(engine::Vec3 pointer) override;
};

}  // namespace game
