/*
 * Shows one page at a time by hiding them all before activating the requested one; an index
 * outside the list leaves all pages hidden and the label unchanged.
 */
#include "game/editors/MapEditorPages.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void MapEditorPages::Reflect(engine::ComponentType& t) {
  t.Op("SetPage", &MapEditorPages::SetPage);
  t.Op("CloseEveryPage", &MapEditorPages::CloseEveryPage);
}

void MapEditorPages::SetPage(int id) {
  CloseEveryPage();
  if (id < 0 || id >= static_cast<int>(pages.size())) return;
  if (pages[id].page) pages[id].page->SetActive(true);
  if (label) label->text = pages[id].name;
}

void MapEditorPages::CloseEveryPage() {
  for (MapEditorPage& page : pages)
    if (page.page) page.page->SetActive(false);
}

}  // namespace game
