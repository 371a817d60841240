/*
 * Turns the object around its local z axis each frame, scaling by frame time so the speed ignores
 * frame rate.
 */
#include "game/tools/Spinner.h"

#include "engine/base/Quaternion.h"
#include "engine/object/Time.h"
#include "engine/object/Transform.h"

namespace game {

void Spinner::Update() {
  engine::Transform* t = transform();
  t->SetLocalRotation(t->localRotation() * engine::Quaternion::Euler(0.0f, 0.0f, rotationSpeed * engine::Time::deltaTime()));
}

}  // namespace game
