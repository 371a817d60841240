#include "game/photo/PhotoModeGameplayLock.h"

#include "game/tools/ContextMenu.h"
#include "game/tools/DragTool.h"
#include "game/tools/RaycastController.h"
#include "game/tools/SelectingManager.h"

namespace game {

void PhotoModeGameplayLock::EndInProgressInteractions() {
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
}

}  // namespace game
