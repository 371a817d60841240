#include "game/items/devices/LoreComputerObject.h"

#include "game/core/Utility.h"
#include "game/tools/GameInput.h"
#include "game/tools/RaycastController.h"

namespace game {

void LoreComputerObject::Update() {
  if (GameInput::Down()) OnPress();
}

void LoreComputerObject::OnPress() {
  if (Utility::IsPointerOverUIObject() || !logic || logic->IsAlreadyOpen()) return;
  RaycastController::UseRaycast();
  if (RaycastController::hit.gameObject() == gameObject()) logic->OpenUI();
}

}  // namespace game
