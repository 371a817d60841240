#pragma once
#include "engine/object/GameObject.h"

namespace game {

// The spawn menu as its cells and the tools reach it. The menu (Inventory, game/scene)
// lies above them: it derives from this class, so the dragged cell keeps its name there,
// and sets `active` in Awake and clears it in OnDestroy.
class SpawnMenu {
 public:
  static inline SpawnMenu* active = nullptr;

  // The cell being dragged out; one at a time.
  engine::Ref<engine::GameObject> draggedCell;

  virtual ~SpawnMenu() = default;
  // Shows the item's cell from now on and remembers that it is unlocked.
  virtual void UnlockItem(int id) = 0;
};

}  // namespace game
