/*
 * Carries a click on an author's name through to the author's panel and a filtered browser. The
 * clickable name passes its authorName to the panel, which asks the loader for the profile and
 * opens only when the answer arrives. Showing the profile also turns WorkshopManager to that
 * author's works, and closing the panel clears the texts and resets that search.
 */
#include "game/online/WorkshopNameProfileUI.h"

#include "game/online/WorkshopClickableName.h"
#include "game/online/WorkshopDataLoader.h"
#include "game/online/WorkshopFormat.h"
#include "game/online/WorkshopManager.h"

namespace game {

void WorkshopClickableName::Reflect(engine::ComponentType& t) {
  t.Op("TryOpenProfile", &WorkshopClickableName::TryOpenProfile);
}

void WorkshopClickableName::TryOpenProfile() {
  if (workshopNameProfileUI) workshopNameProfileUI->TryOpenNameProfile(authorName);
}

void WorkshopNameProfileUI::Reflect(engine::ComponentType& t) {
  t.Op("OpenAuthorPanel", &WorkshopNameProfileUI::OpenAuthorPanel);
  t.Op("CloseAuthorPanel", &WorkshopNameProfileUI::CloseAuthorPanel);
}

void WorkshopNameProfileUI::TryOpenNameProfile(const std::string& author) {
  if (!loader) return;
  engine::Ref<WorkshopNameProfileUI> self = this;
  // The name is captured by value because the answer may outlive the caller's string. The same
  // requested name, not the one in the profile, later selects the works.
  loader->LoadAuthorProfile(author, [self, author](const AuthorProfile& profile) {
    if (self) self->ShowProfile(author, profile);
  });
}

void WorkshopNameProfileUI::ShowProfile(const std::string& author, const AuthorProfile& profile) {
  OpenAuthorPanel();
  if (authorText) authorText->text = profile.author + "'s Profile";
  if (worksTotalCountText) worksTotalCountText->text = "Works:\n" + std::to_string(profile.stats.totalWorks);
  if (worksTotalDownloadsText)
    worksTotalDownloadsText->text =
        "Downloads:\n" + WorkshopFormat::Thousands(profile.stats.totalDownloads) + " <sprite name=Downloads>";
  if (WorkshopManager::Instance) WorkshopManager::Instance->ShowAuthorWorks(author);
}

void WorkshopNameProfileUI::OpenAuthorPanel() {
  if (authorPage) authorPage->SetActive(true);
  for (auto& page : otherPages)
    if (page) page->SetActive(false);
}

void WorkshopNameProfileUI::CloseAuthorPanel() {
  if (authorPage) authorPage->SetActive(false);
  // All the other pages come back on, whichever of them were on before the panel opened.
  for (auto& page : otherPages)
    if (page) page->SetActive(true);
  for (engine::Text* text : {authorText.get(), worksTotalCountText.get(), worksTotalDownloadsText.get()})
    if (text) text->text.clear();
  if (WorkshopManager::Instance) WorkshopManager::Instance->ResetAuthorSearch();
}

}  // namespace game
