/*
 * Builds the menu's entries and separators and runs their actions when pressed. One component, the
 * first to wake, serves as the template holder, and Create clones its template, fills in the new
 * entry's own ContextButton and records the object with ContextMenu. Those records let the menu
 * remove its entries later, so whatever is not recorded stays. A press runs the stored action and
 * then asks the menu to hide.
 */
#include "game/tools/ContextButton.h"

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectMenu.h"
#include "game/tools/ContextMenu.h"

namespace game {

namespace {
// Adapts Create to the hook's signature by dropping the returned button.
void MakeEntry(const std::string& text, std::function<void()> action, int32_t defaultIndex, bool useCustomIndex,
               int32_t customIndex, bool border, bool extraList) {
  ContextButton::Create(text, std::move(action), defaultIndex, useCustomIndex, customIndex, border, extraList);
}
// Bodies below the tools make their own entries through the menu's hook.
const bool kEntryMakerHooked = (ObjectMenu::EntryMaker() = &MakeEntry, true);
}  // namespace

// Entries carry this component too, so only the first to wake becomes the service and later ones
// must not replace it.
void ContextButton::Awake() {
  if (!instance) instance = this;
}

// The fixed entries are made before any clear and left out of the list that clears.
void ContextButton::Start() {
  // The instance test keeps the components on ordinary entries from building the fixed entries
  // again.
  if (instance != this || startButtons.empty() || !ContextMenu::instance) return;
  for (const StartButtons& entry : startButtons) {
    engine::BoundEvent onClick = entry.onClick;
    Create(entry.buttonText, [onClick]() mutable { onClick.Invoke(); }, ContextMenu::kEndPosition,
           entry.customSiblingIndex, entry.siblingIndex, entry.createBorder, false);
  }
  // Create recorded the fixed entries like others; forgetting them here keeps RemoveCreatedButtons
  // from destroying them.
  ContextMenu::instance->createdButtons.clear();
}

void ContextButton::OnDestroy() {
  if (instance == this) instance = nullptr;
}

namespace {
// Without a service or template the result is a bare object with no caption and no press handling;
// Create still adds the ContextButton to it.
engine::GameObject* NewEntry(const std::string& text, engine::Transform* list) {
  ContextButton* service = ContextButton::instance;
  if (!service || !service->buttonTemplate) return engine::GameObject::Create("ContextButton", list);
  engine::GameObject* go = engine::Instantiate(service->buttonTemplate.get(), list);
  if (go->transform()->childCount() > 0)
    if (auto* caption = go->transform()->GetChild(0)->GetComponent<engine::Text>()) caption->text = text;
  return go;
}
}  // namespace

ContextButton* ContextButton::Create(const std::string& text, std::function<void()> action,
                                     int32_t defaultSiblingIndex, bool useCustomIndex, int32_t customIndex,
                                     bool border, bool extraList) {
  ContextMenu* menu = ContextMenu::instance;
  engine::Transform* list = menu ? menu->ListTransform(extraList) : nullptr;
  engine::GameObject* go = NewEntry(text, list);
  auto* button = go->GetComponent<ContextButton>();
  if (!button) button = go->AddComponent<ContextButton>();
  button->text = text;
  button->action = std::move(action);
  button->inExtraList = extraList;
  if (auto* press = go->GetComponent<engine::Button>()) {
    // The handler holds a reference and tests it, so a press arriving after the entry is gone does
    // nothing.
    engine::Ref<ContextButton> self = button;
    press->onClick += [self] {
      if (self) self->Click();
    };
  }
  if (list) go->transform()->SetSiblingIndex(useCustomIndex ? customIndex : defaultSiblingIndex);
  go->SetActive(true);
  if (menu) menu->createdButtons.push_back(go);
  // The separator goes directly below its entry: an entry at index 2 gets one at 3. The index is
  // read back from the transform because the requested position may be a marker, not a real place.
  if (border) CreateBorder(go->transform()->GetSiblingIndex() + 1);
  return button;
}

// Separators of extra-field entries go into the main list too.
void ContextButton::CreateBorder(int32_t sibling) {
  ContextMenu* menu = ContextMenu::instance;
  if (!menu) return;
  engine::Transform* list = menu->ListTransform(false);
  ContextButton* service = instance;
  engine::GameObject* line = service && service->borderTemplate
                                 ? engine::Instantiate(service->borderTemplate.get(), list)
                                 : engine::GameObject::Create("Border", list);
  line->transform()->SetSiblingIndex(sibling);
  line->SetActive(true);
  menu->createdButtons.push_back(line);
}

void ContextButton::ClearButtons() {
  if (ContextMenu::instance) ContextMenu::instance->RemoveCreatedButtons();
}

void ContextButton::ClearExtraFieldButtons() {
  if (ContextMenu::instance) ContextMenu::instance->RemoveExtraFieldButtons();
}

// Gives the most recently created object, which is a separator when the last entry asked for one,
// and null when the list is empty.
engine::Transform* ContextButton::GetLastButton() {
  ContextMenu* menu = ContextMenu::instance;
  if (!menu || menu->createdButtons.empty() || !menu->createdButtons.back()) return nullptr;
  return menu->createdButtons.back()->transform();
}

// The action runs first because hiding destroys the created entries, this one included. An action
// that starts the menu's cooldown makes the hide request return early, which keeps the menu open.
void ContextButton::Click() {
  if (action) action();
  if (ContextMenu::instance) ContextMenu::instance->HideContextMenu();
}

}  // namespace game
