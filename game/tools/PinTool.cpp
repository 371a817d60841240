/*
 * On a press over a body, outside the interface, creates the chosen pin at the hit point; finding
 * the bodies and joining them is left to the pin's own Start.
 */
#include "game/tools/PinTool.h"

#include "engine/object/Templates.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/tools/GameInput.h"
#include "game/tools/RaycastController.h"

namespace game {

void PinTool::Update() {
  if (!GameInput::Down() || Utility::IsPointerOverUIObject()) return;
  // This hit is fresh because RaycastController runs earlier in the frame and casts on the same
  // press.
  engine::GameObject* object = RaycastController::hit.gameObject();
  if (!object || !object->GetComponent<PhysicalBehaviour>()) return;
  engine::GameObject* pin = isUnbreakablePin ? unbreakablePinPrefab.get() : pinPrefab.get();
  if (!pin) return;
  engine::Vec2 at = RaycastController::hit.point;
  engine::Instantiate(pin, {at.x, at.y, 0.0f}, engine::Quaternion::identity());
}

}  // namespace game
