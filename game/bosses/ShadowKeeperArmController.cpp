/*
 * Runs one arm through reaching, fastening, carrying and hiding, written as coroutines that hand
 * over to one another. GrabObject accepts an offer and starts MoveArmToObject, which either
 * completes the carry itself or passes to ReturnToBoss when the object vanishes or time runs out;
 * both ways end in LetGoAndHide. During the carry UpdateTargetJoint keeps the joint's target on
 * the arm. A list shared by the arms keeps two of them from taking the same object.
 */
#include "game/bosses/ShadowKeeperArmController.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/bosses/ShadowKeeperBoss.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/tools/WireBehaviour.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kArrived = 0.1f;

// Weak references: an object destroyed while marked can never be mistaken for a new one.
std::vector<engine::Ref<PhysicalBehaviour>>& Grabbed() {
  static std::vector<engine::Ref<PhysicalBehaviour>> grabbed;
  return grabbed;
}
// Hooked once at program start, so marks from one run do not carry over a runtime reset. The comma
// expression only gives the constant a value to hold.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { ShadowKeeperArmController::ForgetGrabbedObjects(); }, true);

void Forget(const PhysicalBehaviour* body) {
  std::erase_if(Grabbed(), [body](const engine::Ref<PhysicalBehaviour>& r) { return !r || r.get() == body; });
}
}  // namespace

bool ShadowKeeperArmController::IsGrabbed(const PhysicalBehaviour* body) {
  // Dead entries have to go first: they read as null, so a null body would otherwise match one of
  // them.
  std::erase_if(Grabbed(), [](const engine::Ref<PhysicalBehaviour>& r) { return !r; });
  return std::ranges::any_of(Grabbed(), [body](const engine::Ref<PhysicalBehaviour>& r) { return r.get() == body; });
}

void ShadowKeeperArmController::ForgetGrabbedObjects() { Grabbed().clear(); }

void ShadowKeeperArmController::Initialize(ShadowKeeperBoss* owner) {
  boss = owner;
  gameObject()->SetActive(false);
}

// Read from the boss at every step, so a speed change in the second phase also reaches arms
// already in flight. Without a boss the speed is 0.
float ShadowKeeperArmController::ArmSpeed() const { return boss ? boss->armSpeed : 0.0f; }
float ShadowKeeperArmController::RetractSpeed() const { return boss ? boss->retractSpeed : 0.0f; }

bool ShadowKeeperArmController::At(Vec3 point) const {
  Vec3 p = transform()->position();
  return engine::Vec2::Distance({p.x, p.y}, {point.x, point.y}) <= kArrived;
}

// One frame's step straight toward the point; true once there.
bool ShadowKeeperArmController::StepToward(Vec3 point, float speed) {
  Vec3 p = transform()->position();
  // At speed 10 and a frame of 0.02 s the arm moves 0.2 units, and MoveTowards stops at the point
  // instead of passing it.
  engine::Vec2 next = engine::Vec2::MoveTowards({p.x, p.y}, {point.x, point.y}, speed * engine::Time::deltaTime());
  transform()->SetPosition({next.x, next.y, 0});
  return At(point);
}

void ShadowKeeperArmController::GrabObject(PhysicalBehaviour* obj) {
  // An arm waiting to hide counts as free, so the wait is cancelled before a new grab; left
  // running, it would switch the arm off on its way.
  if (_hidePending) {
    StopCoroutine(deactivationCoroutine);
    deactivationCoroutine = {};
    _hidePending = false;
  }
  if (IsBusy() || !obj || IsGrabbed(obj)) return;
  targetObject = obj;
  // Marked before the flight starts, so another arm offered the same object in the same search
  // refuses it.
  Grabbed().push_back(obj);
  gameObject()->SetActive(true);
  StartCoroutine(MoveArmToObject());
}

engine::Routine ShadowKeeperArmController::MoveArmToObject() {
  // One clock covers both reach and carry: with a limit of 10, a reach of 4 s leaves 6 s for the
  // way back.
  float elapsed = 0;
  // Reach.
  while (true) {
    PhysicalBehaviour* target = targetObject.get();
    if (!target) {
      StartCoroutine(ReturnToBoss());
      co_return;
    }
    if (At(target->transform()->position())) break;
    StepToward(target->transform()->position(), ArmSpeed());
    elapsed += engine::Time::deltaTime();
    if (elapsed >= maxTimeOnObject) {
      StartCoroutine(ReturnToBoss());
      co_return;
    }
    co_await engine::wait::NextFrame();
  }
  // Grab.
  if (!targetObject) {
    StartCoroutine(ReturnToBoss());
    co_return;
  }
  AttachTargetJointToTarget();
  // A static body does not respond to a joint's pull, so it is made dynamic before the carry.
  if (engine::Rigidbody2D* body = targetObject->rb.get(); body && body->bodyType() == engine::RigidbodyType2D::Static)
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
  for (auto& wire : targetObject->connectedWires)
    if (wire) engine::Object::Destroy(wire->gameObject());
  for (auto& joint : targetObject->connectedDistanceJoints)
    if (joint) engine::Object::Destroy(joint->gameObject());
  // Set before UpdateTargetJoint starts, because that loop ends as soon as this is false.
  isReturning = true;
  StartCoroutine(UpdateTargetJoint());
  Vec3 home = boss ? boss->transform()->position() : transform()->position();
  // Carry.
  while (isReturning && targetJoint && !At(home)) {
    StepToward(home, RetractSpeed());
    elapsed += engine::Time::deltaTime();
    if (At(home)) break;
    if (elapsed >= maxTimeOnObject) {
      StartCoroutine(ReturnToBoss());
      co_return;
    }
    co_await engine::wait::NextFrame();
  }
  // Finish.
  if (!At(home)) {
    StartCoroutine(ReturnToBoss());
    co_return;
  }
  // The mark is taken off while targetObject still points at the object, so it can be grabbed
  // again later.
  if (targetObject) Forget(targetObject.get());
  RemoveTargetJointFromTarget();
  targetObject = nullptr;
  isReturning = false;
  LetGoAndHide();
}

void ShadowKeeperArmController::AttachTargetJointToTarget() {
  PhysicalBehaviour* target = targetObject.get();
  engine::GameObject* go = target->gameObject();
  // The body is stored on the object because the caller reads rb right after this.
  if (!target->rb) {
    auto* body = go->GetComponent<engine::Rigidbody2D>();
    target->rb = body ? body : go->AddComponent<engine::Rigidbody2D>();
  }
  auto* joint = go->AddComponent<engine::TargetJoint2D>();
  Vec3 p = transform()->position();
  joint->SetTarget({p.x, p.y});
  joint->SetMaxForce(950000);
  joint->SetFrequency(6);
  // Below the critical value of 1, so the object swings a little behind the arm instead of
  // following it rigidly.
  joint->SetDampingRatio(0.5f);
  targetJoint = joint;
}

void ShadowKeeperArmController::OnDisable() {
  RemoveTargetJointFromTarget();
  // Together with isReturning this is what IsBusy reads, so an arm switched on again is free to
  // grab.
  targetObject = nullptr;
  isReturning = false;
}

void ShadowKeeperArmController::RemoveTargetJointFromTarget() {
  if (targetJoint) engine::Object::Destroy(targetJoint.get());
  targetJoint = nullptr;
}

// The carried object is pulled along behind the arm.
engine::Routine ShadowKeeperArmController::UpdateTargetJoint() {
  while (isReturning && targetJoint) {
    Vec3 p = transform()->position();
    targetJoint->SetTarget({p.x, p.y});
    co_await engine::wait::NextFrame();
  }
}

// Leaves its object marked as held: an object whose time ran out, or that vanished, is
// never taken again.
engine::Routine ShadowKeeperArmController::ReturnToBoss() {
  // Keeps the arm busy even when its object is gone. A joint from a timed-out carry stays until
  // the arm is home, and UpdateTargetJoint goes on pulling the object.
  isReturning = true;
  Vec3 home = boss ? boss->transform()->position() : transform()->position();
  while (!StepToward(home, RetractSpeed())) co_await engine::wait::NextFrame();
  isReturning = false;
  targetObject = nullptr;
  RemoveTargetJointFromTarget();
  LetGoAndHide();
}

void ShadowKeeperArmController::LetGoAndHide() {
  _hidePending = true;
  deactivationCoroutine = StartCoroutine(DeactivateAfterDelay());
}

engine::Routine ShadowKeeperArmController::DeactivateAfterDelay() {
  co_await engine::wait::Seconds(deactivationDelay);
  // Cleared before hiding, so the next GrabObject does not try to stop a wait that is already
  // over.
  _hidePending = false;
  gameObject()->SetActive(false);
}

}  // namespace game
