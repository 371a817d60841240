/*
 * Turns edits of the search box into searches of the workshop window, and answers whether a given
 * text matches. Both sides are compared in lower case.
 */
#include "game/online/WorkshopSearch.h"

#include "game/online/WorkshopFormat.h"
#include "game/online/WorkshopManager.h"

namespace game {

void WorkshopSearch::Reflect(engine::ComponentType& t) { t.Op("OnSearch", &WorkshopSearch::OnSearch); }

void WorkshopSearch::Start() {
  if (!inputField) return;
  engine::Ref<WorkshopSearch> self = this;
  inputField->onValueChanged += [self](const std::string&) {
    if (self) self->OnSearch();
  };
}

void WorkshopSearch::OnSearch() {
  std::string search = GetInputSearch();
  // True only on the step from some text to none: "car" to "" counts as cleared, a blank box that
  // stays blank does not.
  bool cleared = !WorkshopFormat::IsBlank(prevSearch) && search.empty();
  prevSearch = search;
  if (WorkshopManager::Instance) WorkshopManager::Instance->ApplySearch(cleared);
}

std::string WorkshopSearch::GetInputSearch() const {
  std::string text = inputField ? inputField->text() : std::string();
  return WorkshopFormat::IsBlank(text) ? std::string() : WorkshopFormat::LowerCase(text);
}

// Changes the box without starting a search; prevSearch is updated by hand so that the next edit
// is compared with this text.
void WorkshopSearch::SetInput(const std::string& text) {
  if (inputField) inputField->SetTextWithoutNotify(text);
  prevSearch = GetInputSearch();
}

bool WorkshopSearch::CompareSearch(const std::string& input) const {
  std::string search = GetInputSearch();
  if (search.empty()) return true;
  return WorkshopFormat::LowerCase(input).find(search) != std::string::npos;
}

}  // namespace game
