/*
 * Makes a transparent overlay that takes touches and flips two static switches of the world tools.
 * The earlier values of the switches are saved once, when the lock is taken, and written back on
 * release. Acquire and Release pair up, and repeating either one does nothing.
 */
#include "game/photo/PhotoModeGameplayLock.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/photo/PhotoModeCanvas.h"

#include "game/tools/ContextMenu.h"
#include "game/tools/DragTool.h"
#include "game/tools/RaycastController.h"
#include "game/tools/SelectingManager.h"

namespace game {

void PhotoModeGameplayLock::Acquire(engine::Transform* owner, int sortingOrder) {
  if (held_) return;
  auto* go = engine::GameObject::Create("PhotoModeInputBlocker", owner);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = sortingOrder;
  go->AddComponent<PhotoModeCanvas>();
  // Every touch photo mode's own interface does not take lands here and counts as over
  // the interface, which the world tools ignore.
  auto* cover = engine::GameObject::Create("Cover", go->transform());
  cover->AddComponent<engine::RectTransform>()->Stretch();
  auto* image = cover->AddComponent<engine::Image>();
  image->color = engine::Color::clear();
  image->raycastTarget = true;
  blocker_ = go;
  // held_ is still false here; this call saves the switches and then sets it.
  EndInProgressInteractions();
}

void PhotoModeGameplayLock::EndInProgressInteractions() {
  // Saved on the first call only. A repeat while held would store the locked values, and Release
  // would then put those back. A direct call also takes the lock, and Acquire then builds no
  // blocker until Release.
  if (!held_) {
    held_ = true;
    savedIgnoreObjectsDetecting_ = RaycastController::IgnoreObjectsDetecting;
    savedCanWork_ = SelectingManager::canWork;
  }
  RaycastController::IgnoreObjectsDetecting = true;
  SelectingManager::canWork = false;
  if (DragTool* tool = DragTool::Instance; tool && tool->isDrag) tool->ForceStopDrag();
  if (ContextMenu::isContextOpened && ContextMenu::instance) ContextMenu::instance->HideContextMenu();
}

void PhotoModeGameplayLock::Release() {
  if (!held_) return;
  held_ = false;
  RaycastController::IgnoreObjectsDetecting = savedIgnoreObjectsDetecting_;
  SelectingManager::canWork = savedCanWork_;
  if (engine::GameObject* blocker = blocker_.get()) engine::Object::Destroy(blocker);
  blocker_ = nullptr;
}

}  // namespace game
