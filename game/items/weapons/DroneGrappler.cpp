/*
 * Opens and closes a two-jawed claw and ties what it catches to the drone with a joint. Interact
 * flips the wanted state, and Update carries it out by turning each jaw until its tip is blocked.
 * CloseStep tries a grab at the moment a jaw becomes blocked, and TryGrabOneSided stores the joint
 * and the caught object. DroneController is told when the held object changes, so its button can
 * follow.
 */
#include "game/items/weapons/DroneGrappler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/items/weapons/DroneController.h"
#include "game/items/weapons/WeaponBehaviour.h"

namespace game {

void DroneGrappler::Reflect(engine::ComponentType& t) { t.Op("Interact", &DroneGrappler::Interact); }

void DroneGrappler::Interact() {
  // Cleared before the controller is called, because SetInteractGrappable reads grabbedObject and
  // would otherwise keep the button for something being let go.
  grabbedObject = nullptr;
  hasGrabbed = false;
  isClosed = !isClosed;
  if (DroneController::Instance) DroneController::Instance->SetInteractGrappable();
  if (!isClosed) Release();
}

void DroneGrappler::Release() {
  if (joint) engine::Object::Destroy(joint.get());
  joint = nullptr;
}

bool DroneGrappler::IsIgnored(const engine::Collider2D* collider) const {
  return std::any_of(ignoredColliders.begin(), ignoredColliders.end(), [collider](const auto& c) { return c.get() == collider; });
}

bool DroneGrappler::Counts(const engine::Collider2D* c) const {
  // Triggers, the ignored layer and listed colliders neither stop a jaw nor get caught.
  return c && c->gameObject()->layer() != WeaponBehaviour::kIgnoredLayer && !c->isTrigger() && !IsIgnored(c);
}

bool DroneGrappler::IsBlocked(engine::Transform* tip) const {
  if (!tip) return false;
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(engine::Vec2(tip->position()), clawTipRadius,
                                                                   engine::Physics2D::AllLayers))
    if (Counts(c)) return true;
  return false;
}

void DroneGrappler::TryGrabOneSided(engine::Transform* activeTip, engine::Transform* otherTip) {
  // A grab needs the opposite tip to exist and be active, although that tip does not have to touch
  // anything.
  if (!otherTip || !otherTip->gameObject()->activeInHierarchy() || !activeTip) return;
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(engine::Vec2(activeTip->position()), clawTipRadius,
                                                                   engine::Physics2D::AllLayers)) {
    if (!Counts(c)) continue;
    engine::Rigidbody2D* body = c->attachedRigidbody();
    // Colliders without a body can stop a jaw but cannot be held. The claw's root and its children
    // are passed over too, so the drone does not grab itself.
    if (!body || body == grapplerRoot.get()) continue;
    if (grapplerRoot && body->transform()->IsChildOf(grapplerRoot->transform())) continue;
    // The joint goes on the root body's object when there is one, so the load is carried by that
    // body.
    engine::GameObject* owner = grapplerRoot ? grapplerRoot->gameObject() : gameObject();
    auto* hold = owner->AddComponent<engine::FixedJoint2D>();
    hold->SetConnectedBody(body);
    joint = hold;
    hasGrabbed = true;
    grabbedObject = body->gameObject();
    if (DroneController::Instance) DroneController::Instance->SetInteractGrappable();
    return;
  }
}

void DroneGrappler::RotateClaw(engine::Transform* claw, float targetAngle) {
  if (!claw) return;
  float angle = claw->localEulerAngles().z;
  // Angles are read as 0 to 360, while the targets are signed. Left as 340, a jaw at -20 would
  // turn 370 degrees to reach -30 instead of 10.
  if (angle > 180) angle -= 360;
  float next = engine::Mathf::MoveTowards(angle, targetAngle, rotationSpeed * engine::Time::deltaTime());
  claw->SetLocalEulerAngles({0, 0, next});
}

void DroneGrappler::CloseStep(engine::Transform* tip, engine::Transform* otherTip, bool& blocked) {
  if (blocked || !IsBlocked(tip)) return;
  blocked = true;
  // Tried once per jaw and closing: the blocked flag set above ends later calls early, so a jaw
  // stopped by something it cannot hold does not retry until the claw has opened.
  if (!hasGrabbed) TryGrabOneSided(tip, otherTip);
}

// A blocked jaw stays where it is until the claw opens.
void DroneGrappler::Update() {
  if (!isClosed) {
    leftClawBlocked = rightClawBlocked = false;
    RotateClaw(leftClaw.get(), -openAngle);
    RotateClaw(rightClaw.get(), openAngle);
    return;
  }
  // Both tips are tested before either jaw turns, so a jaw that has just made contact is not
  // driven deeper in the same frame.
  CloseStep(leftClawTip.get(), rightClawTip.get(), leftClawBlocked);
  CloseStep(rightClawTip.get(), leftClawTip.get(), rightClawBlocked);
  if (!leftClawBlocked) RotateClaw(leftClaw.get(), -closedAngle);
  if (!rightClawBlocked) RotateClaw(rightClaw.get(), closedAngle);
}

}  // namespace game
