/*
 * Moves a door in a straight line to a point fixed once in Awake, so openVector is an offset from
 * the starting position. Open only raises a flag; Update does the moving and clears the flag on
 * arrival.
 */
#include "game/items/devices/SlidingDoorBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"

namespace game {

void SlidingDoorBehaviour::Reflect(engine::ComponentType& t) { t.Op("Open", &SlidingDoorBehaviour::Open); }

void SlidingDoorBehaviour::Awake() {
  if (!doorTransform) doorTransform = transform();
  targetOpenVector = doorTransform->position() + openVector;
}

void SlidingDoorBehaviour::Open() {
  if (objToEnableWhenOpen) objToEnableWhenOpen->SetActive(true);
  isOpening = true;
}

void SlidingDoorBehaviour::Update() {
  if (!isOpening || !doorTransform) return;
  engine::Vec2 at = doorTransform->position(), target = targetOpenVector;
  // Within 0.00001 units counts as arrived. MoveTowards does not pass the target, so a large frame
  // step cannot overshoot.
  if ((target - at).sqrMagnitude() < 1e-10f) {
    isOpening = false;
    return;
  }
  engine::Vec2 next = engine::Vec2::MoveTowards(at, target, openSpeed * engine::Time::deltaTime());
  doorTransform->SetPosition({next.x, next.y, 0});
}

}  // namespace game
