#include "game/tools/ContextMenu.h"

#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  ContextMenu::instance = nullptr;
  ContextMenu::isContextOpened = false;
}, true);
}  // namespace

void ContextMenu::OnDestroy() {
  if (instance == this) {
    instance = nullptr;
    isContextOpened = false;
  }
}

void ContextMenu::HideContextMenu() {
  if (engine::Time::realtimeAsDouble() < closeBlockedUntil_) return;
  isContextOpened = false;
  target.reset();
  RemoveCreatedButtons();
}

void ContextMenu::ShowContextMenu(engine::GameObject* obj) {
  if (engine::IsNull(obj)) return;
  closeBlockedUntil_ = engine::Time::realtimeAsDouble() + kCloseCooldown;
  RemoveCreatedButtons();
  target = obj;
  if (auto* physical = obj->GetComponent<PhysicalBehaviour>()) physical->SetContextButtons();
  isContextOpened = true;
}

engine::Transform* ContextMenu::ListTransform(bool extra) const {
  engine::Transform* list = extra ? extraList.get() : buttonsList.get();
  return list ? list : transform();
}

void ContextMenu::RemoveCreatedButtons() {
  for (auto& button : createdButtons)
    if (button) engine::Object::Destroy(button.get());
  createdButtons.clear();
}

}  // namespace game
