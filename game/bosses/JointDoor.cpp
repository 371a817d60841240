/*
 * Holds a hinge at one angle and toggles it between open and closed, at once or, with hasSpeed, by
 * moving the angle a little in each Update.
 */
#include "game/bosses/JointDoor.h"

#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "game/tools/DragTool.h"

namespace game {

void JointDoor::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &JointDoor::Interact).Op("FlipLimits", &JointDoor::FlipLimits);
}

void JointDoor::SetAngle(float angle) {
  if (joint) joint->SetLimits({angle, angle});
}

void JointDoor::Interact() {
  if (hasSpeed) {
    if (isRotating) return;
    isRotating = true;
    // The swing starts from the angle of the state being left, since isEnabled flips below: a
    // closed door starts at 0 and heads for -90, taking 1 s at speed 90.
    currentAngle = isEnabled ? openAngle : closeAngle;
  } else {
    // A mirrored door swings the other way.
    float mirror = engine::Mathf::Round(transform()->lossyScale().x);
    SetAngle((isEnabled ? closeAngle : openAngle) * mirror);
  }
  isEnabled = !isEnabled;
  if (DragTool::draggedObject.get() == gameObject() && DragTool::Instance) DragTool::Instance->EndDrag();
}

void JointDoor::Update() {
  if (!hasSpeed || !isRotating || !joint) return;
  float goal = isEnabled ? openAngle : closeAngle;
  // Exact comparison works because MoveTowards ends on the goal itself instead of passing it.
  if (joint->limits().min == goal) {
    isRotating = false;
    return;
  }
  currentAngle = engine::Mathf::MoveTowards(currentAngle, goal, speed * engine::Time::deltaTime());
  SetAngle(currentAngle);
}

void JointDoor::FlipLimits() {
  if (joint) SetAngle(-joint->limits().max);
}

}  // namespace game
