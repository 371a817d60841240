#include "game/tools/ContextButton.h"

#include "engine/object/GameObject.h"
#include "game/tools/ContextMenu.h"

namespace game {

bool ContextButton::StartButtons::operator==(const StartButtons& other) const {
  if (buttonText != other.buttonText || customSiblingIndex != other.customSiblingIndex ||
      siblingIndex != other.siblingIndex || createBorder != other.createBorder)
    return false;
  return onClick.SamePersistentCalls(other.onClick);
}

void ContextButton::Awake() {
  if (!instance) instance = this;
}

void ContextButton::OnDestroy() {
  if (instance == this) instance = nullptr;
}

ContextButton* ContextButton::Create(const std::string& text, std::function<void()> action,
                                     int32_t defaultSiblingIndex, bool useCustomIndex, int32_t customIndex,
                                     bool border, bool extraList) {
  ContextMenu* menu = ContextMenu::instance;
  engine::Transform* list = menu ? menu->ListTransform(extraList) : nullptr;
  auto* go = engine::GameObject::Create("ContextButton", list);
  auto* button = go->AddComponent<ContextButton>();
  button->text = text;
  button->action = std::move(action);
  button->inExtraList = extraList;
  if (list) go->transform()->SetSiblingIndex(useCustomIndex ? customIndex : defaultSiblingIndex);
  if (menu) menu->createdButtons.push_back(go);
  if (border && menu) {
    auto* line = engine::GameObject::Create("Border", list);
    line->transform()->SetSiblingIndex(go->transform()->GetSiblingIndex() + 1);
    menu->createdButtons.push_back(line);
  }
  return button;
}

void ContextButton::Click() {
  if (action) action();
  if (ContextMenu::instance) ContextMenu::instance->HideContextMenu();
}

}  // namespace game
