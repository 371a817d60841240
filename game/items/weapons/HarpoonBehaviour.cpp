/*
 * Shoots a hook on a rope and reels it back. Two flags hold the state: isActivated tells whether
 * the hook is out or being recalled, and isChangingDistance tells whether it is still moving.
 * Interact flips the first and sets the second; Update then runs FlyOut or ReelIn until
 * StopChangingDistance ends the movement. The hook's own component ends the flight early on
 * contact through the same public methods. ReturnTimer does the stowing.
 */
#include "game/items/weapons/HarpoonBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "game/items/weapons/LaunchSteps.h"

namespace game {

void HarpoonBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &HarpoonBehaviour::Interact); }

void HarpoonBehaviour::Awake() {
  if (!_collider) _collider = GetComponent<engine::Collider2D>();
  if (hookCollider) {
    // The stowed hook sits at the gun, so the pair must not collide while it rests there or
    // leaves.
    if (_collider) engine::Physics2D::IgnoreCollision(hookCollider.get(), _collider.get(), true);
    hookCollider->SetEnabled(false);
  }
  if (ropeBehaviour) {
    ropeBehaviour->SetEnabled(false);
    // The rope line is the source of the end points and the joint, replacing what these fields
    // held. It must have two points by now.
    firstRopePoint = ropeBehaviour->lineRendererPoints[0];
    secondRopePoint = ropeBehaviour->lineRendererPoints[1];
    joint = ropeBehaviour->distanceJoint;
  }
  SetBladeActive(false);
  if (joint) joint->SetEnabled(false);
  if (hook) {
    hookTransform = hook->transform();
    // The stowed pose is kept in local coordinates, so ReturnTimer can restore it wherever the gun
    // has moved.
    startHookPosition = hookTransform->localPosition();
    startHookRotation = hookTransform->localEulerAngles();
    if (!hookPhysicalBehaviour) hookPhysicalBehaviour = hook->GetComponent<PhysicalBehaviour>();
  }
}

void HarpoonBehaviour::Start() {
  if (hookPhysicalBehaviour) hookRigidbody = hookPhysicalBehaviour->rb;
  if (!hookRigidbody && hook) hookRigidbody = hook->GetComponent<engine::Rigidbody2D>();
  if (hookRigidbody) hookRigidbody->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
  if (hookSharpBehaviour && _collider)
    for (engine::Collider2D* c : hookSharpBehaviour->gameObject()->GetComponents<engine::Collider2D>())
      engine::Physics2D::IgnoreCollision(c, _collider.get(), true);
  SetHookCollidersActive(false);
  if (ropeBehaviour && ropeBehaviour->lineRenderer) ropeBehaviour->lineRenderer->SetEnabled(false);
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

float HarpoonBehaviour::HookDistance() const {
  // A missing end point reads as distance 0, which ReelIn treats as a hook that has arrived.
  if (!firstRopePoint || !secondRopePoint) return 0;
  return (firstRopePoint->position() - secondRopePoint->position()).magnitude();
}

void HarpoonBehaviour::StopChangingDistance() {
  isChangingDistance = false;
  // Fire turns this off for the flight; it comes back on once the length has settled.
  if (ropeBehaviour) ropeBehaviour->isGenerateRope = true;
}

void HarpoonBehaviour::SetRopeActive(bool value) {
  if (joint) joint->SetEnabled(value);
  if (!ropeBehaviour) return;
  ropeBehaviour->SetEnabled(value);
  if (ropeBehaviour->lineRenderer) ropeBehaviour->lineRenderer->SetEnabled(value);
}

void HarpoonBehaviour::SetBladeActive(bool value) {
  if (hookSharpBehaviour) hookSharpBehaviour->SetEnabled(value);
}

void HarpoonBehaviour::SetHookCollidersActive(bool value) {
  if (!hookSharpBehaviour) return;
  for (engine::Collider2D* c : hookSharpBehaviour->gameObject()->GetComponents<engine::Collider2D>()) c->SetEnabled(value);
}

void HarpoonBehaviour::PlaySound() { launch::PlayRandom(audioSource.get(), sounds); }

engine::Routine HarpoonBehaviour::Cooldown() {
  cooldown = true;
  co_await engine::wait::Seconds(0.31);
  cooldown = false;
}

void HarpoonBehaviour::Interact() {
  // Presses are ignored while the hook moves, so it cannot be recalled until its flight has ended.
  if (isChangingDistance || cooldown) return;
  StartCoroutine(Cooldown());
  isActivated = !isActivated;
  if (isActivated) Fire();
  else if (additionalJoint) engine::Object::Destroy(additionalJoint.get());
  isChangingDistance = true;
}

void HarpoonBehaviour::Fire() {
  // The stowed hook is shown riding on the gun, but a kinematic body is not carried along
  // by the steps that move the gun: it leaves, and its rope is tied, where it is shown.
  if (hookRigidbody) hookRigidbody->PullTransform();
  // The last ReelIn left the joint short, so full length is restored before the joint is enabled;
  // otherwise it would hold the hook back.
  if (joint) joint->SetDistance(static_cast<float>(maxDistance));
  if (hookCollider) hookCollider->SetEnabled(true);
  SetRopeActive(true);
  if (ropeBehaviour) {
    ropeBehaviour->isGenerateRope = false;
    if (auto* line = ropeBehaviour->lineRenderer.get(); line && firstRopePoint && secondRopePoint)
      line->SetPositions(std::vector<engine::Vec3>{firstRopePoint->position(), secondRopePoint->position()});
  }
  SetBladeActive(true);
  if (hookRigidbody) {
    // The body must be dynamic before the impulse, as a kinematic one does not respond to forces.
    hookRigidbody->SetBodyType(engine::RigidbodyType2D::Dynamic);
    // The x scale carries the sign, so a mirrored gun shoots the other way.
    hookRigidbody->AddForce(transform()->right() * transform()->localScale().x * static_cast<float>(force),
                            engine::ForceMode2D::Impulse);
  }
  PlaySound();
  if (hookSharpBehaviour) SetHookCollidersActive(true);
}

void HarpoonBehaviour::Update() {
  if (!isChangingDistance) return;
  if (isActivated) FlyOut();
  else ReelIn();
}

// Water holds the hook back to a shorter reach.
void HarpoonBehaviour::FlyOut() {
  float d = HookDistance();
  bool submerged = hookPhysicalBehaviour && hookPhysicalBehaviour->isSumberged;
  // With maxDistance 20, the reach under water is 20 / 2.5 = 8.
  float limit = static_cast<float>(maxDistance) / (submerged ? 2.5f : 1.0f);
  if (d < limit) return;
  // The joint still allows the full length, so under water it is shortened to where the hook
  // stopped. In air the limit and the joint length are already the same.
  if (submerged && joint) joint->SetDistance(d);
  StopChangingDistance();
}

void HarpoonBehaviour::ReelIn() {
  float d = HookDistance();
  // Shortening stops below a distance of 1.1, the point where the hook counts as home. At
  // returnSpeed 10 and a frame of 0.02 seconds the rope loses 0.2.
  if (d - 1 >= 0.1f && joint)
    joint->SetDistance(joint->distance() - engine::Time::deltaTime() * static_cast<float>(returnSpeed));
  // Update keeps calling this until ReturnTimer finishes, so isReturning makes sure the timer
  // starts once per recall.
  if (d >= 1.1f || isReturning) return;
  isReturning = true;
  StartCoroutine(Cooldown());
  StartCoroutine(ReturnTimer());
}

engine::Routine HarpoonBehaviour::ReturnTimer() {
  co_await engine::wait::SecondsRealtime(0.05);
  // The colliders go off before the hook is moved to its stowed pose, so it strikes nothing on the
  // way.
  SetHookCollidersActive(false);
  if (hookCollider) hookCollider->SetEnabled(false);
  if (hookRigidbody) {
    hookRigidbody->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // A kinematic body keeps moving at the velocity it has, so both speeds are cleared or the
    // stowed hook would drift.
    hookRigidbody->SetVelocity({0, 0});
    hookRigidbody->SetAngularVelocity(0);
  }
  if (hookTransform) {
    hookTransform->SetLocalPosition(startHookPosition);
    hookTransform->SetLocalEulerAngles(startHookRotation);
  }
  SetBladeActive(false);
  // This ends the ReelIn calls from Update. It precedes SetRopeActive, which then hides the rope.
  StopChangingDistance();
  SetRopeActive(false);
  if (audioSource && returnSound) audioSource->PlayOneShot(returnSound);
  isReturning = false;
}

}  // namespace game
