/*
 * Hands a pressed point to the item editor's move gizmo, unless the point is inactive.
 */
#include "game/editors/MovableElement.h"

#include "game/editors/ItemEditor.h"

namespace game {

void MovableElement::OnPointerPress(engine::Vec3 pointer) {
  (void)pointer;
  if (!gameObject()->activeInHierarchy()) return;
  if (ItemEditor* editor = ItemEditor::Instance) editor->ShowMoveTool(transform());
}

}  // namespace game
