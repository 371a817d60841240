/*
 * Multiplies each frame's turn onto the right of the local rotation, so the axis turns with the
 * object.
 */
#include "game/core/InfiniteRotation.h"

#include "engine/base/Quaternion.h"
#include "engine/object/Time.h"
#include "engine/object/Transform.h"

namespace game {

void InfiniteRotation::Update() {
  engine::Transform* t = transform();
  t->SetLocalRotation(t->localRotation() * engine::Quaternion::AngleAxis(speed * engine::Time::deltaTime(), axis));
}

}  // namespace game
