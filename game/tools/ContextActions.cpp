#include "game/tools/ContextActions.h"

#include "engine/object/Runtime.h"
#include "game/core/Interactable.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextMenu.h"
#include "game/tools/Resizer.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { ContextActions::instance = nullptr; }, true);
}  // namespace

void ContextActions::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ContextActions::Reflect(engine::ComponentType& t) {
  t.Op("Activate", &ContextActions::Activate);
  t.Op("StopResizing", &ContextActions::StopResizing);
}

void ContextActions::StopFollowing() {
  if (CameraMovement::Instance) CameraMovement::Instance->SetFollow(nullptr, false);
  else CameraMovement::isFollowing = false;
}

void ContextActions::Activate() {
  if (!ContextMenu::instance || !ContextMenu::instance->target) return;
  if (auto* item = ContextMenu::instance->target->GetComponent<Interactable>()) item->Interact();
}

}  // namespace game

namespace game {

void ContextActions::StopResizing() {
  if (resizer) {
    resizer->SetResizable(nullptr);
    resizer->gameObject()->SetActive(false);
  }
  currentlyResizable.reset();
  if (buttons.size() > 1 && buttons[1]) buttons[1]->SetActive(false);
}

}  // namespace game
