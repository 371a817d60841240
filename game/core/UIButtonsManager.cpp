/*
 * Creates, pages and removes the on-screen buttons of signal sources. A new button goes to a given
 * page or to the first one with room, and a page is created when none has any. The contentsList
 * order is the paging order and currentContent indexes it, so whatever changes either must also
 * bring the arrow buttons and docked buttons up to date. Unbinding only starts a delayed check,
 * which removes the page if it is still empty.
 */
#include "game/core/UIButtonsManager.h"

#include <algorithm>

#include "engine/object/Runtime.h"
#include "engine/object/Templates.h"
#include "engine/ui/Button.h"
#include "game/core/SignalSource.h"
#include "game/core/UIButtonsContent.h"
#include "game/core/UIGameButtonBehaviour.h"

namespace game {

namespace {
// Both statics outlive the scene, so a reset drops the instance pointer and starts the numbering
// of save labels again.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  UIButtonsManager::Instance = nullptr;
  UIButtonsManager::bindedSaves.clear();
}, true);

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
void SetShown(UIButtonsContent* page, bool shown) {
  if (page) page->gameObject()->SetActive(shown);
}
}  // namespace

void UIButtonsManager::Reflect(engine::ComponentType& t) {
  t.Op("NextContent", &UIButtonsManager::NextContent);
  t.Op("PreviousContent", &UIButtonsManager::PreviousContent);
  t.Op("TurnWholePanel", &UIButtonsManager::TurnWholePanel);
}

void UIButtonsManager::Awake() {
  Instance = this;
  if (turnButtonImage) startTurnButtonColor = turnButtonImage->color;
}

void UIButtonsManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void UIButtonsManager::BindButton(SignalSource* source, std::function<void()> bindAction,
                                  UIButtonsContent* readyContent) {
  if (!source || !buttonTemplate) return;
  // The first button brings up the panel and its switch; UnbindButton hides them again with the
  // last one.
  if (bindedButtons.empty()) {
    SetShown(turnStateButton, true);
    SetShown(wholeButtonPanel, true);
  }
  // A ready page is used without a check for room, as the caller has already divided the buttons
  // among pages.
  UIButtonsContent* page = readyContent ? readyContent : GetAvailableContent();
  if (!page || !page->content) return;
  engine::GameObject* copy = engine::Instantiate(buttonTemplate.get(), page->content.get(), false);
  auto* gameButton = copy->GetComponent<UIGameButtonBehaviour>();
  if (!gameButton) {
    engine::Object::Destroy(copy);
    return;
  }
  if (auto* control = copy->GetComponent<engine::Button>(); control && bindAction) control->onClick.Add(bindAction);
  bindedButtons.push_back(gameButton);
  source->bindedButton = gameButton;
  source->ConnectButtonParameters(gameButton->text.get(), gameButton->frameImage.get());
  // The number is the count after the button was added, so the third one bound reads Button 3.
  ChangeButtonText(gameButton, "Button " + std::to_string(bindedButtons.size()));
  gameButton->content = page;
  copy->SetActive(true);
}

void UIButtonsManager::UnbindButton(UIGameButtonBehaviour* button) {
  if (!button) return;
  // Taken before the button is destroyed, because the page is still needed for the check at the
  // end.
  engine::Ref<UIButtonsContent> page = button->content;
  if (page) std::erase(page->dockedButtons, engine::Ref<UIGameButtonBehaviour>(button));
  std::erase(bindedButtons, engine::Ref<UIGameButtonBehaviour>(button));
  engine::Object::Destroy(button->gameObject());
  if (bindedButtons.empty()) {
    SetShown(turnStateButton, false);
    SetShown(wholeButtonPanel, false);
  }
  // The coroutine needs an active manager; otherwise the page simply stays in the list.
  if (page && isActiveAndEnabled()) StartCoroutine(RemoveIfEmpty(page));
}

std::string UIButtonsManager::NextSaveLabel(const std::string& saveName) {
  // The first load stores 1 and returns the bare name. The next finds that entry and raises it to
  // 2, so House becomes House (#2).
  auto [it, fresh] = bindedSaves.try_emplace(saveName, 1);
  if (fresh) return saveName;
  return saveName + " (#" + std::to_string(++it->second) + ")";
}

void UIButtonsManager::BindSaveButtons(const std::vector<SignalSource*>& buttons, const std::string& saveName) {
  std::string label = NextSaveLabel(saveName);
  // At least one per page, since the loop divides by this number.
  int32_t perPage = std::max<int32_t>(buttonsToNewContent, 1);
  UIButtonsContent* firstPage = nullptr;
  UIButtonsContent* page = nullptr;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // With 4 per page, 9 buttons open pages at indices 0, 4 and 8. A null entry still uses up its
    // place.
    if (i % static_cast<size_t>(perPage) == 0) {
      page = CreateNewContent();
      if (!page) return;
      page->isButtonsFromSave = true;
      if (page->label) {
        // A save's name may come from anyone's file: it is shown as typed, never as markup.
        page->label->supportRichText = false;
        page->label->text = label;
        page->label->gameObject()->SetActive(true);
      }
      if (!firstPage) firstPage = page;
    }
    if (buttons[i]) buttons[i]->BindButton(page);
  }
  if (!firstPage) return;
  // Each page became current as it was created, so the last one is showing now; the view goes back
  // to the save's first page and both arrows are worked out afresh.
  CloseContents();
  currentContent = IndexOf(firstPage);
  SetShown(firstPage, true);
  SetShown(prevContentButton, currentContent > 0);
  SetShown(nextContentButton, currentContent < static_cast<int>(contentsList.size()) - 1);
  RefreshDockedButtonsVisibility();
}

void UIButtonsManager::DetachButtonFromContent(UIGameButtonBehaviour* button) {
  if (!button || !button->content || button->IsDocked()) return;
  button->content->dockedButtons.push_back(button);
  // A docked button has its own visibility and must be hidden here when its page is not the one
  // shown.
  button->gameObject()->SetActive(button->content.get() == CurrentPage());
}

void UIButtonsManager::ChangeButtonText(UIGameButtonBehaviour* button, const std::string& text) {
  if (button && button->text) button->text->text = text;
}

void UIButtonsManager::ChangeButtonColor(UIGameButtonBehaviour* button, engine::Color color) {
  if (button && button->frameImage) button->frameImage->color = color;
}

void UIButtonsManager::NextContent() {
  int last = static_cast<int>(contentsList.size()) - 1;
  if (last < 0) return;
  // At the end there is nowhere to go, but the current page is shown again and the arrow hidden.
  // RemoveIfEmpty also lands here when the only page is about to go.
  if (currentContent >= last) {
    SetShown(CurrentPage(), true);
    SetShown(nextContentButton, false);
    RefreshDockedButtonsVisibility();
    return;
  }
  ShowPage(currentContent + 1);
  SetShown(prevContentButton, true);
  if (currentContent == last) SetShown(nextContentButton, false);
  RefreshDockedButtonsVisibility();
}

void UIButtonsManager::PreviousContent() {
  if (currentContent <= 0) return;
  ShowPage(currentContent - 1);
  if (currentContent == 0) SetShown(prevContentButton, false);
  if (currentContent < static_cast<int>(contentsList.size()) - 1) SetShown(nextContentButton, true);
  RefreshDockedButtonsVisibility();
}

void UIButtonsManager::TurnWholePanel() {
  if (!wholeButtonPanel) return;
  bool shown = !wholeButtonPanel->activeSelf();
  wholeButtonPanel->SetActive(shown);
  if (turnButtonImage) turnButtonImage->color = shown ? startTurnButtonColor : disabledTurnButtonColor;
}

// The new page is appended and becomes current, so there is nothing after it and the next arrow
// goes off. Returns null, with the list unchanged, when the template is missing or its copy has no
// page component.
UIButtonsContent* UIButtonsManager::CreateNewContent() {
  if (!contentTemplate) return nullptr;
  engine::Transform* parent = contentTemplate->transform()->parent();
  engine::GameObject* copy = engine::Instantiate(contentTemplate.get(), parent, false);
  copy->transform()->SetLocalScale({1.0f, 1.0f, 0.0f});
  auto* page = copy->GetComponent<UIButtonsContent>();
  if (!page) {
    engine::Object::Destroy(copy);
    return nullptr;
  }
  CloseContents();
  contentsList.push_back(page);
  currentContent = static_cast<int32_t>(contentsList.size()) - 1;
  copy->SetActive(true);
  if (currentContent > 0) SetShown(prevContentButton, true);
  SetShown(nextContentButton, false);
  RefreshDockedButtonsVisibility();
  return page;
}

// Pages of a save never take other buttons, even when they are partly empty. Docked buttons are
// not counted here, so docking one frees a slot in the grid.
bool UIButtonsManager::HasRoom(const UIButtonsContent* page) const {
  return page && !page->isButtonsFromSave && page->GridButtonCount() < buttonsToNewContent;
}

// The page in view comes first so that the new button is seen at once; a free slot on another page
// is used without switching to it.
UIButtonsContent* UIButtonsManager::GetAvailableContent() {
  if (UIButtonsContent* current = CurrentPage(); HasRoom(current)) return current;
  for (auto& page : contentsList)
    if (HasRoom(page.get())) return page.get();
  return CreateNewContent();
}

void UIButtonsManager::CloseContents() {
  for (auto& page : contentsList) SetShown(page.get(), false);
}

// Has to run after every change of the current page, because closing a page does not switch its
// docked buttons off.
void UIButtonsManager::RefreshDockedButtonsVisibility() {
  UIButtonsContent* current = CurrentPage();
  for (auto& page : contentsList) {
    if (!page) continue;
    for (auto& button : page->dockedButtons)
      if (button && !button->gameObject()->IsDestroyRequested()) button->gameObject()->SetActive(page.get() == current);
  }
}

void UIButtonsManager::FixCurrentContent() {
  int last = static_cast<int>(contentsList.size()) - 1;
  // The outer max handles an empty list: last is -1, and the index still ends at 0.
  currentContent = std::max(0, std::min(currentContent, last));
}

UIButtonsContent* UIButtonsManager::CurrentPage() const {
  // An empty list gives null even though currentContent is 0, so callers must expect it.
  if (currentContent < 0 || currentContent >= static_cast<int>(contentsList.size())) return nullptr;
  return contentsList[currentContent].get();
}

void UIButtonsManager::ShowPage(int index) {
  CloseContents();
  currentContent = index;
  SetShown(CurrentPage(), true);
}

int UIButtonsManager::IndexOf(const UIButtonsContent* page) const {
  for (size_t i = 0; i < contentsList.size(); ++i)
    if (contentsList[i].get() == page) return static_cast<int>(i);
  return -1;
}

engine::Routine UIButtonsManager::RemoveIfEmpty(engine::Ref<UIButtonsContent> page) {
  // Real time lets the check run while the game is paused.
  co_await engine::wait::SecondsRealtime(kEmptyPageDelay);
  // During the wait the page may have been destroyed, been given a new button or kept a docked
  // one; only a page with neither kind is removed.
  if (!page || page->GridButtonCount() > 0 || !page->dockedButtons.empty()) co_return;
  int index = IndexOf(page.get());
  // Two buttons unbound together start two checks for one page; the second stops here if the first
  // has already taken it off the list.
  if (index < 0) co_return;
  FixCurrentContent();
  // The view moves to a neighbour before the page goes. With page 0 of 3 showing, NextContent
  // moves to 1, and RemovePage then lowers the index to 0 for that same page.
  if (index == currentContent) {
    if (currentContent > 0) PreviousContent();
    else NextContent();
  }
  RemovePage(index);
}

// The page shown stays current: removing one before it moves its index down by one.
void UIButtonsManager::RemovePage(int index) {
  // Reached through its list entry, so this has to come before the erase.
  engine::Object::Destroy(contentsList[index]->gameObject());
  contentsList.erase(contentsList.begin() + index);
  if (index < currentContent) --currentContent;
  FixCurrentContent();
  // Arrows are only ever hidden here: a removal can make the shown page the first or the last, but
  // cannot give it a new neighbour.
  int last = static_cast<int>(contentsList.size()) - 1;
  if (currentContent == last) SetShown(nextContentButton, false);
  if (currentContent == 0) SetShown(prevContentButton, false);
}

}  // namespace game
