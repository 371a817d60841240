/*
 * Keeps a page of copied cells in step with the search field. OnInput compares the typed text with
 * the lower-cased name of every cell the inventory has spawned, then AddCopy and RemoveCopies
 * apply only the difference from the previous query. findedNames records which names are shown and
 * findedCells holds the copies, so the two lists must change together.
 */
#include "game/scene/InventorySearch.h"

#include <algorithm>
#include <cctype>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "game/scene/Inventory.h"

namespace game {

namespace {

std::string Lower(std::string text) {
  // The cast matters: a byte above 127 can be a negative char, and std::tolower is undefined for
  // negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

void InventorySearch::Reflect(engine::ComponentType& t) { t.Op("CloseSearchPage", &InventorySearch::CloseSearchPage); }

// Awake overwrites Instance, so it is cleared only while it still points here; a successor stays
// registered.
void InventorySearch::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::string InventorySearch::SearchName(const DragCell& cell) {
  if (cell.isContraption) return Lower(cell.contraptionData.name);
  if (cell.isMod) return Lower(cell.modItemData.name);
  if (!cell.itemData) return {};
  return Lower(cell.itemData->name.empty() ? cell.itemData->itemName : cell.itemData->name);
}

bool InventorySearch::IsFound(const std::string& name) const {
  return std::find(findedNames.begin(), findedNames.end(), name) != findedNames.end();
}

void InventorySearch::OnInput(const std::string& value) {
  Inventory* inventory = Inventory::Instance;
  if (!inventory || !searchPage || !searchContent) return;
  // The open page is remembered only on the keystroke that opens the search page. Later keystrokes
  // find the page active and leave lastContent alone.
  if (!searchPage->activeSelf()) {
    lastContent = inventory->currentPage();
    inventory->ClosePages();
    searchPage->SetActive(true);
  }
  // Emptying the field leaves the copies in the lists; the next query starts from them.
  if (value.empty()) {
    inventory->ClosePages();
    searchPage->SetActive(false);
    if (lastContent) lastContent->SetActive(true);
    return;
  }
  std::string query = Lower(value);
  // A copy of the list: copies made below are cells too, but not the inventory's.
  std::vector<engine::Ref<DragCell>> cells = inventory->spawnedCells;
  for (const engine::Ref<DragCell>& ref : cells) {
    DragCell* cell = ref.get();
    if (!cell) continue;
    std::string name = SearchName(*cell);
    if (!cell->isContraption && !cell->isMod) cell->gameObject()->name = name;
    bool matches = name.find(query) != std::string::npos;
    // Names decide, not cells: once a name is listed, a second cell with that name gets no copy.
    // Typing "bo" and then "box" keeps "toolbox" and removes "boat".
    if (matches && !IsFound(name)) AddCopy(*cell, name);
    else if (!matches && IsFound(name)) RemoveCopies(name, false);
  }
}

void InventorySearch::AddCopy(DragCell& cell, const std::string& name) {
  engine::GameObject* copy = engine::Instantiate(cell.gameObject(), searchContent.get());
  copy->transform()->SetSiblingIndex(0);
  // A hidden cell (a locked item, a mod kept out of the menu) stays hidden here too.
  copy->SetActive(cell.gameObject()->activeSelf());
  findedNames.push_back(name);
  findedCells.emplace_back(copy->GetComponent<DragCell>());
}

void InventorySearch::RemoveCopies(const std::string& name, bool firstOnly) {
  std::erase(findedNames, name);
  // Copies already destroyed elsewhere are dropped along the way and do not count as the one
  // removal that firstOnly allows.
  for (auto it = findedCells.begin(); it != findedCells.end();) {
    DragCell* copy = it->get();
    if (copy && SearchName(*copy) != name) {
      ++it;
      continue;
    }
    if (copy) engine::Object::Destroy(copy->gameObject());
    it = findedCells.erase(it);
    if (copy && firstOnly) return;
  }
}

void InventorySearch::RemoveSearchedCell(const std::string& contraptionName) {
  std::string name = Lower(contraptionName);
  if (IsFound(name)) RemoveCopies(name, true);
}

void InventorySearch::CloseSearchPage() {
  if (!searchPage || !searchPage->activeSelf()) return;
  for (const engine::Ref<DragCell>& copy : findedCells)
    if (copy) engine::Object::Destroy(copy->gameObject());
  findedCells.clear();
  findedNames.clear();
  searchPage->SetActive(false);
}

void InventorySearch::FlipSearchedItems() {
  for (const engine::Ref<DragCell>& copy : findedCells) {
    if (!copy || !copy->image) continue;
    engine::Vec3 s = copy->image->localScale();
    copy->image->SetLocalScale({-s.x, s.y, 0});
  }
}

}  // namespace game
