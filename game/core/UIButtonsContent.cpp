/*
 * Counts the children of a page's grid, leaving out those whose destruction has been requested.
 */
#include "game/core/UIButtonsContent.h"

#include "engine/object/GameObject.h"

namespace game {

int UIButtonsContent::GridButtonCount() const {
  if (!content) return 0;
  int count = 0;
  for (int i = 0; i < content->childCount(); ++i)
    if (!content->GetChild(i)->gameObject()->IsDestroyRequested()) ++count;
  return count;
}

}  // namespace game
