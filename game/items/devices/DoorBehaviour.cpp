/*
 * Swings the open picture between two angles and switches the door's solid, closed look on or off
 * around that motion. Interact only sets the goal and Update does the turning, so activating it
 * mid-swing reverses it from the current angle. Opening frees the way at once, whereas closing
 * restores collider and handles only when the swing has ended.
 */
#include "game/items/devices/DoorBehaviour.h"

#include <algorithm>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"

namespace game {

void DoorBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &DoorBehaviour::Interact); }

// The y rotation of the open picture, as a signed angle so that angles either side of
// 0 compare as they read.
float DoorBehaviour::BackgroundAngle() const {
  if (!openDoorBackground) return 0;
  return engine::Mathf::DeltaAngle(0, openDoorBackground->localRotation().eulerAngles().y);
}

void DoorBehaviour::SetBackgroundAngle(float degrees) {
  if (!openDoorBackground) return;
  engine::Vec3 e = openDoorBackground->localRotation().eulerAngles();
  openDoorBackground->SetLocalRotation(engine::Quaternion::Euler(e.x, degrees, e.z));
}

void DoorBehaviour::Awake() {
  // The pose at load is taken as closed. Opening lowers the angle and closing raises it, so
  // openAngle has to lie below this value for the door to swing.
  closeAngle = BackgroundAngle();
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
}

void DoorBehaviour::ShowClosed(bool closed) {
  if (openDoorBackground) openDoorBackground->gameObject()->SetActive(!closed);
  if (doorHandles) doorHandles->SetActive(closed);
  if (doorCollider) doorCollider->SetEnabled(closed);
}

void DoorBehaviour::Interact() {
  isOpen = !isOpen;
  if (isOpen) ShowClosed(false);
  isChangingAngle = true;
}

void DoorBehaviour::Update() {
  if (!isChangingAngle) return;
  float step = speed * engine::Time::deltaTime();
  float angle = BackgroundAngle();
  if (isOpen) {
    // The clamp stops the last step from overshooting: at 100 degrees per second and a 0.02 s
    // frame the step is 2, so from 1 towards 0 it lands on 0, and the next frame ends the swing.
    if (angle > openAngle) SetBackgroundAngle(std::max(openAngle, angle - step));
    else isChangingAngle = false;
    return;
  }
  if (angle < closeAngle) {
    SetBackgroundAngle(std::min(closeAngle, angle + step));
    return;
  }
  isChangingAngle = false;
  ShowClosed(true);
}

void DoorBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!canBeKnocked || isOpen || !doorCollider || collision.otherCollider != doorCollider.get()) return;
  // Normalized because the transform's scale would otherwise stretch it; the dot product below is
  // then a cosine, and a tolerance of 0.5 accepts normals within 60 degrees.
  engine::Vec2 side = engine::Vec2(transform()->TransformVector({knockDirection.x, knockDirection.y, 0})).normalized();
  float total = 0;
  // One push may be spread over several contacts, so they are summed: 15 and 12 make 27, which
  // passes the default 25 though neither would alone.
  for (const auto& c : collision.contacts)
    if (engine::Vec2::Dot(c.normal, side) >= knockDirectionTolerance) total += c.normalImpulse;
  if (total < knockImpulse) return;
  Interact();
  if (physicalBehaviour && !knockSounds.empty())
    physicalBehaviour->MakeSound(knockSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(knockSounds.size())))]);
}

}  // namespace game
