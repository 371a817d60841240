/*
 * Filters the mod list on each input, ignoring case, by switching entry objects on or off.
 */
#include "game/editors/ModEditorSearch.h"

#include <algorithm>
#include <cctype>

#include "game/editors/EditorTemplateCell.h"
#include "game/editors/ItemEditor.h"

namespace game {

namespace {
std::string Lower(std::string text) {
  // Taken as unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}
}  // namespace

void ModEditorSearch::Reflect(engine::ComponentType& t) { t.Op("OnInput", &ModEditorSearch::OnInput); }

void ModEditorSearch::OnInput(const std::string& value) {
  ItemEditor* editor = ItemEditor::Instance;
  if (!editor) return;
  std::string wanted = Lower(value);
  // Empty text is found in any name, so clearing the field shows the whole list.
  for (auto& entry : editor->spawnedModListCells)
    if (entry) entry->gameObject()->SetActive(Lower(entry->modData.name).find(wanted) != std::string::npos);
}

}  // namespace game
