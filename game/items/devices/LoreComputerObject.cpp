/*
 * Checks for a press each frame and opens the window when the press hits this object, unless the
 * pointer is over UI or the window is already open.
 */
#include "game/items/devices/LoreComputerObject.h"

#include "game/core/Utility.h"
#include "game/items/devices/PointerTap.h"

namespace game {

void LoreComputerObject::Update() {
  // The input hooks are plain function pointers and may be null, in which case nothing happens.
  bool (*pressed)() = PointerTap::Get().pressed;
  if (pressed && pressed()) OnPress();
}

void LoreComputerObject::OnPress() {
  if (Utility::IsPointerOverUIObject() || !logic || logic->IsAlreadyOpen()) return;
  engine::GameObject* (*hitObject)() = PointerTap::Get().hitObject;
  if (hitObject && hitObject() == gameObject()) logic->OpenUI();
}

}  // namespace game
