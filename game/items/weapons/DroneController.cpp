/*
 * Flies one drone at a time from the joystick panel. SetDroneControl copies the drone's speeds,
 * claw and body into this object, and Update then turns stick input into velocity, height changes
 * and tilt through Steer. The drone's own physics step still does the hovering, so vertical input
 * moves its target height rather than its body. StopDroneControl clears the same links, hides the
 * panel and ends camera follow.
 */
#include "game/items/weapons/DroneController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/DroneBehaviour.h"
#include "game/living/HumanoidController.h"
#include "game/core/ViewCamera.h"

namespace game {

void DroneController::Reflect(engine::ComponentType& t) {
  t.Op("InteractGrabbed", &DroneController::InteractGrabbed);
  t.Op("OnGrapplerButtonPressed", &DroneController::OnGrapplerButtonPressed);
  t.Op("Follow", &DroneController::Follow);
  t.Op("StopDroneControl", &DroneController::StopDroneControl);
}

void DroneController::Awake() {
  // A second controller removes itself and leaves the first registered; the comparisons in
  // OnDestroy keep its removal from clearing the first one's pointers.
  if (Instance && Instance != this) {
    engine::Object::Destroy(this);
    return;
  }
  Instance = this;
  IDroneControl::current = this;
  Show(false);
}

void DroneController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (IDroneControl::current == this) IDroneControl::current = nullptr;
}

void DroneController::Show(bool value) {
  if (uiLayout) uiLayout->SetActive(value);
}

// A second drone is only taken by a second call, once the first is given back.
void DroneController::SetDroneControl(DroneBehaviour* drone) {
  if (!drone || currentDrone) {
    StopDroneControl();
    return;
  }
  if (movementJoystick) movementJoystick->ResetInput();
  // One thing at a time under the player's hands: a controlled body is let go.
  if (HumanoidController* bodies = HumanoidController::Instance) bodies->StopHumanControl();
  // Copied once at takeover, so later changes to the drone's speeds do not reach a flight in
  // progress.
  horizontalSpeed = drone->horizontalSpeed;
  verticalSpeed = drone->verticalSpeed;
  currentDrone = drone;
  currentGrappler = drone->grappler;
  rb = drone->rb;
  hasMovedVertically = false;
  // A drone that is off is started first and so gets a target height; one using global height then
  // replaces it with where it is.
  if (!drone->isEnabled) drone->Interact();
  drone->OnControlStart();
  isControlling = true;
  Show(true);
  if (grapplerButton) grapplerButton->SetActive(drone->hasGrappler);
  // Depends on currentDrone and currentGrappler being set already. In StopDroneControl they are
  // cleared first, so the same call hides the button.
  SetInteractGrappable();
}

void DroneController::StopDroneControl() {
  if (!currentDrone) return;
  isControlling = false;
  currentDrone = nullptr;
  currentGrappler = nullptr;
  rb = nullptr;
  Show(false);
  if (isFollowing) StopFollow();
  SetInteractGrappable();
}

void DroneController::SetInteractGrappable() {
  if (!activateGrappableButton) return;
  // Hidden first and shown again only when the claw holds something with an Interactable, so each
  // early return leaves it hidden.
  activateGrappableButton->SetActive(false);
  if (!currentDrone || !currentGrappler || !currentGrappler->grabbedObject) return;
  if (currentGrappler->grabbedObject->GetComponent<Interactable>()) activateGrappableButton->SetActive(true);
}

void DroneController::InteractGrabbed() {
  if (!currentGrappler || !currentGrappler->grabbedObject) return;
  if (auto* target = currentGrappler->grabbedObject->GetComponent<Interactable>()) target->Interact();
}

void DroneController::OnGrapplerButtonPressed() {
  if (isControlling && currentGrappler) currentGrappler->Interact();
}

void DroneController::Follow() {
  if (isFollowing) {
    StopFollow();
    return;
  }
  if (!currentDrone) return;
  if (ViewCamera::active) ViewCamera::active->SetFollow(currentDrone->transform(), true);
  isFollowing = true;
  currentlyFollowing = currentDrone->transform();
  if (stopFollowExtraButton) stopFollowExtraButton->SetActive(true);
  if (followButtonBlocker) followButtonBlocker->SetActive(true);
}

void DroneController::StopFollow() {
  if (ViewCamera::active) ViewCamera::active->SetFollow(nullptr, false);
  isFollowing = false;
  currentlyFollowing = nullptr;
  if (stopFollowExtraButton) stopFollowExtraButton->SetActive(false);
  if (followButtonBlocker) followButtonBlocker->SetActive(false);
}

void DroneController::Update() {
  if (!isControlling) return;
  if (!currentDrone || !rb) {
    StopDroneControl();
    return;
  }
  if (!currentDrone->isEnabled) return;
  float h = movementJoystick ? movementJoystick->Horizontal() : 0.0f;
  float v = movementJoystick ? movementJoystick->Vertical() : 0.0f;
  Steer(h, v);
}

void DroneController::Steer(float h, float v) {
  float dt = engine::Time::deltaTime();
  engine::Vec2 velocity = rb->velocity();
  // Stick values up to 0.15 count as released, so slight drift does not steer.
  if (std::fabs(h) > 0.15f) {
    float want = h * horizontalSpeed;
    if (std::fabs(velocity.x - want) > 0.01f) rb->SetVelocity({want, velocity.y});
  } else if (std::fabs(velocity.x) > 0.01f) {
    // Without input, sideways speed fades by a share of itself: a frame of 0.02 seconds removes 20
    // percent. The clamp stops a frame longer than 0.1 seconds from reversing the motion.
    rb->SetVelocity({velocity.x - velocity.x * engine::Mathf::Clamp01(10 * dt), velocity.y});
  }
  if (std::fabs(v) > 0.15f) {
    // Full stick at a vertical speed of 11 raises the target by 0.22 in a frame of 0.02 seconds.
    currentDrone->SetHeight(v * verticalSpeed * dt);
    hasMovedVertically = true;
  } else if (hasMovedVertically) {
    // Runs once when the stick is released. Repeated in each frame, it would make the target
    // follow the drone's own drift instead of holding it.
    currentDrone->SetTargetYToCurrentPosition();
    hasMovedVertically = false;
  }
  // Leans into the motion in proportion to speed, using the velocity just set above: half of
  // horizontalSpeed to the right with a maximum of 20 gives -10 degrees.
  float target = std::clamp(-(rb->velocity().x * maxTiltAngle) / horizontalSpeed, -maxTiltAngle, maxTiltAngle);
  float current = rb->rotation();
  // Brings a reading such as 350 to -10, so the correction takes the short way round.
  if (current > 180) current -= 360;
  rb->AddTorque(dt * (tiltTorque * (target - current) - rb->angularVelocity() * tiltDamping));
}

}  // namespace game
