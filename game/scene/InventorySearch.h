#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/tools/DragCell.h"

namespace game {

// The inventory's search page: while the player types, it holds copies of every cell
// whose name holds the typed text, and the page that was open comes back when the field
// is emptied. Names are compared lower-cased.
class InventorySearch : public engine::Behaviour {
 public:
  static inline InventorySearch* Instance = nullptr;

  engine::Ref<engine::Transform> searchContent;
  engine::Ref<engine::GameObject> searchPage;
  std::vector<engine::Ref<DragCell>> findedCells;
  std::vector<std::string> findedNames;
  engine::Ref<engine::GameObject> lastContent;

  static void Reflect(engine::ComponentType& t);
  void Awake() override { Instance = this; }
  void OnDestroy() override;

  void OnInput(const std::string& value);
  void CloseSearchPage();
  void RemoveSearchedCell(const std::string& contraptionName);
  void FlipSearchedItems();

  // The lower-cased name a cell is searched by: the contraption's, the mod's, or the
  // catalogue definition's own name.
  static std::string SearchName(const DragCell& cell);

 private:
  bool IsFound(const std::string& name) const;
  void AddCopy(DragCell& cell, const std::string& name);
  void RemoveCopies(const std::string& name, bool firstOnly);
};

}  // namespace game
