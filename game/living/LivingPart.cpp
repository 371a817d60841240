/*
 * Drives one jointed part of a body: FixedUpdate turns its rigidbody toward a balance angle or a
 * pose, ground contacts set flags shared through the humanoid, and hard impacts knock out the main
 * part, which passes the knockout on to childParts. Awake caches the handles and the original
 * joint limits that later calls mirror, so it must run before the rest. After a knockout the
 * balance force is halved until Update finds the body within getUpAngles. The hinge has its own
 * cycle: CheckAngle polls it, BreakPart frees it, and MendPart restores it and restarts the poll.
 */
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/living/WoundBehaviour.h"

namespace game {

namespace {
// Game seconds a mended joint cannot break.
constexpr double kMendSeconds = 2.0;
constexpr float kFaceUpBelowAngle = 180.0f;
// Real seconds between two over-bend checks, and how far past a limit the joint may bend.
constexpr double kAngleCheckSeconds = 0.5;
constexpr float kOverBendDegrees = 60.0f;
constexpr double kBreakCooldownSeconds = 0.5;
constexpr float kTornWoundMultiRadius = 0.2f;
constexpr float kTornWoundRimAlphaLost = 0.55f;


// Compares addresses. A null item would match an empty entry, so callers check for null first.
template <typename T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.get() == item; });
}
}  // namespace

void LivingPart::Reflect(engine::ComponentType& t) {
  t.Op("StartKnockout", &LivingPart::StartKnockout);
  t.Op("PlayBreakSound", &LivingPart::PlayBreakSound);
}

IHumanoid* LivingPart::Humanoid() const { return humanBeh.get(); }

// Found once and kept in livingBeh.
LivingBehaviour* LivingPart::FindLiving() const {
  // The link on the physical object is preferred, with the component on this object as fallback.
  // If both are missing, null is stored and the next Living() call searches again.
  PhysicalBehaviour* physical = po.get();
  LivingBehaviour* living = physical ? physical->living.get() : nullptr;
  if (!living) living = GetComponent<LivingBehaviour>();
  livingBeh = living;
  return living;
}

void LivingPart::Awake() {
  // Set before Living() is called, because that search goes through po.
  po = GetComponent<PhysicalBehaviour>();
  if (LivingBehaviour* living = Living()) {
    if (partConnection) living->partConnection = partConnection;
    living->livingPart = this;
  }
  if (!connectedJoint) connectedJoint = GetComponent<engine::HingeJoint2D>();
  // Taken before anything mirrors the joint. UpdateSide computes from this copy, so turning round
  // many times cannot add up errors.
  if (connectedJoint) originalLimits = connectedJoint->limits();
  if (stabilizing && humanBeh) {
    // The slot is the list's size before the push, so the third stabilizing part gets 2. Removing
    // or reordering entries would make these numbers point at other parts' flags.
    stabilizatorNumber = static_cast<int32_t>(humanBeh->stabilizators.size());
    humanBeh->stabilizators.push_back(isGlobalGrounded);
  }
  startCanBreakState = canBreak;
  _transform = transform();
  rb = po && po->rb ? po->rb.get() : GetComponent<engine::Rigidbody2D>();
}

void LivingPart::Start() {
  if (canBreak && HasLimitedJoint()) StartAngleCheck();
  SetDrag(0.0f, 0.0f);
  // From here on the part has no parent transform, and its joint is what holds it to the body.
  // UpdateSide below therefore reads the side from the unparented transform.
  transform()->SetParent(nullptr, true);
  if (po) audioSource = po->audioSource;
  if (updateSideOnStart) UpdateSide();
}

bool LivingPart::IsMainPart() const { return humanBeh && humanBeh->mainLivingPart.get() == this; }

// Turns by a share t of the shortest way round: from 350 to 10 degrees is +20, so t of 0.1 asks
// for 352.
void LivingPart::TurnToward(engine::Rigidbody2D& body, float targetAngle, float t) {
  float r = body.rotation();
  body.MoveRotation(r + engine::Mathf::DeltaAngle(r, targetAngle) * t);
}

void LivingPart::FixedUpdate() {
  if (isControlled) return;
  // Every part of every body runs this each step: the flags decide first, and each handle
  // is looked up once and only when a turn may follow.
  bool mayBalance = isBalancing && ((isGlobalGrounded && !isKnockout && !isAnimating) || Sitting());
  // Unlike balancing, which sitting permits even during a knockout, the pose is never followed
  // while knocked out. A sitting, animated part can pass both tests and gets both turns in one
  // step.
  bool mayAnimate = isAnimating && !isKnockout;
  if (!mayBalance && !mayAnimate) return;
  // The body and the health are two more objects fetched from memory each step: both are
  // found before either is read, so that the two fetches wait together, not one after
  // the other.
  engine::Rigidbody2D* body = rb.get();
  LivingBehaviour* living = Living();
  if (!body || body->bodyType() == engine::RigidbodyType2D::Static) return;
  if (living && living->isDead) return;
  float dt = engine::Time::fixedDeltaTime();
  // A force of 10 with divider 2 and a step of 0.02 s gives a share of 0.1. The clamp keeps a
  // large force from turning past the target.
  if (mayBalance) TurnToward(*body, targetRotation, std::clamp(force / forceDivider * dt, 0.0f, 1.0f));
  if (mayAnimate && target) TurnToward(*body, TargetAngle(), std::clamp(animForce * dt, 0.0f, 1.0f));
}

bool LivingPart::Sitting() const {
  HumanoidBehaviour* human = humanBeh.get();
  return human && human->isSitting;
}

// The target's z angle as it is drawn. Under a mirrored body the target turns the other way
// round, as the mirrored parts that follow it do; its rotation alone would not show that.
float LivingPart::TargetAngle() const {
  engine::Vec3 up = target->TransformVector({0.0f, 1.0f, 0.0f});
  // Measured from straight up, counterclockwise: an up axis of (0, 1) gives 0, (-1, 0) gives 90
  // and (1, 0) gives -90.
  return std::atan2(-up.x, up.y) * engine::Mathf::Rad2Deg;
}

void LivingPart::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (canBeKnockedOut) HandleKnockout(collision);
  if (!isKnockout) HandleFall(collision);
  isLocalGrounded = true;
  if (!stabilizing || !humanBeh) return;
  engine::GameObject* other = collision.gameObject;
  if (other && !Contains(collidedObjects, other) && !Contains(collidedBlackList, other))
    collidedObjects.emplace_back(other);
  LivingBehaviour* living = Living();
  // A dead part still records what it touches but no longer grounds the body.
  if (living && living->isDead) return;
  if (stabilizatorNumber >= 0 && stabilizatorNumber < static_cast<int32_t>(humanBeh->stabilizators.size()))
    humanBeh->stabilizators[static_cast<size_t>(stabilizatorNumber)] = true;
  // The body takes the drag of the part that grounds it first; while it counts as grounded,
  // further contacts do not pass theirs.
  if (!humanBeh->isGrounded && !collidedObjects.empty() && po)
    humanBeh->Grounded(true, po->startDrag, po->startAngularDrag);
}

void LivingPart::OnCollisionExit2D(const engine::Collision2D& collision) {
  isLocalGrounded = false;
  if (!stabilizing || !humanBeh) return;
  // Objects that no longer exist are removed along with the one just left, or they would keep the
  // list from ever becoming empty.
  std::erase_if(collidedObjects,
                [&](const engine::Ref<engine::GameObject>& o) { return !o || o.get() == collision.gameObject; });
  if (!collidedObjects.empty()) return;
  if (stabilizatorNumber >= 0 && stabilizatorNumber < static_cast<int32_t>(humanBeh->stabilizators.size()))
    humanBeh->stabilizators[static_cast<size_t>(stabilizatorNumber)] = false;
  // The body leaves the ground only when the last flag falls: with two feet, lifting one leaves
  // one flag true and nothing changes.
  if (std::none_of(humanBeh->stabilizators.begin(), humanBeh->stabilizators.end(), [](bool b) { return b; }))
    humanBeh->Grounded(false, 0.0f, 0.0f);
}

// Whichever part is hit, the knockout starts at the main part, so that it reaches the body through
// childParts and ends in getting up.
void LivingPart::HandleKnockout(const engine::Collision2D& collision) {
  if (Utility::Impulse(collision.contacts) >= knockOutStrength && humanBeh && humanBeh->mainLivingPart)
    humanBeh->mainLivingPart->StartKnockout();
}

void LivingPart::HandleFall(const engine::Collision2D& collision) {
  if (isGlobalGrounded) return;
  if (Utility::Impulse(collision.contacts) >= fallStrength && humanBeh && humanBeh->mainLivingPart)
    humanBeh->mainLivingPart->StartKnockout();
}

void LivingPart::OnJointBreak2D(engine::Joint2D* joint) {
  // Only the hinge to the parent counts; a break of another joint on this object is ignored.
  if (!partConnection || !connectedJoint || joint != connectedJoint.get()) return;
  PaintPartConnection();
  if (LivingBehaviour* living = Living()) living->Damage(living->health, true, true, true, 1.0f);
}

void LivingPart::OnDestroy() {
  // Losing a single part takes the whole human with it.
  if (humanBeh) humanBeh->DestroyHuman();
}

engine::Routine LivingPart::Knockout(float time) {
  isKnockout = true;
  // Each child gets the same time and passes it on to its own children, so the whole tree goes
  // limp and recovers together.
  for (auto& child : childParts)
    if (child && gameObject()->activeInHierarchy() && child->gameObject()->activeInHierarchy())
      StartCoroutine(child->Knockout(time));
  co_await engine::wait::Seconds(time);
  isKnockout = false;
  // Getting up concerns the whole body, so only the main part goes on. The test also proves that
  // humanBeh is set for the call below.
  if (!IsMainPart()) co_return;
  SetForceDivier(2.0f, true);
  if (getRotationFrom) rotationZ = getRotationFrom->eulerAngles().z;
  // An angle of 270 counts as face down and 90 as face up; without a transform to measure, face
  // down is assumed.
  bool faceDown = !getRotationFrom || rotationZ > kFaceUpBelowAngle;
  humanBeh->SetAnimation(faceDown ? kGetUpFaceDownAnimationID : kGetUpFaceUpAnimationID);
  isTryingGetUp = true;
}

void LivingPart::Update() {
  if (!isTryingGetUp) return;
  if (!getRotationFrom) {
    isTryingGetUp = false;
    return;
  }
  rotationZ = getRotationFrom->eulerAngles().z;
  // Upright lies where the angle wraps, so the accepted range has two ends: with entries 330 and
  // 30, angles of 340 and 20 end the attempt while 180 does not.
  if (rotationZ >= getUpAngles[0] || rotationZ <= getUpAngles[1]) {
    isTryingGetUp = false;
    SetForceDivier(1.0f, true);
    if (humanBeh && humanBeh->isAnimating) humanBeh->StopAnimation();
  }
}

void LivingPart::StartKnockout() {
  LivingBehaviour* living = Living();
  if ((living && living->isImmortal) || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(Knockout(static_cast<float>(engine::Random::Range(knockoutTime[0], knockoutTime[1]))));
}

void LivingPart::SetForceDivier(float divider, bool setToChild) {
  forceDivider = divider;
  if (!setToChild) return;
  // Only a part that lists itself is skipped; a longer circle in childParts would recurse without
  // end.
  for (auto& child : childParts)
    if (child && child.get() != this) child->SetForceDivier(divider, true);
}

void LivingPart::StartAngleCheck() {
  if (isActiveAndEnabled()) checkAngleCoroutine = StartCoroutine(CheckAngle());
}

void LivingPart::StopAngleCheck() {
  if (checkAngleCoroutine) StopCoroutine(checkAngleCoroutine);
  checkAngleCoroutine = {};
}

// Breaking switched off only pauses the check: switched on again, the part can break again.
engine::Routine LivingPart::CheckAngle() {
  for (;;) {
    co_await engine::wait::SecondsRealtime(kAngleCheckSeconds);
    if (!canBreak || !HasLimitedJoint()) continue;
    LivingBehaviour* living = Living();
    if (living && living->isImmortal) continue;
    currentAngle = connectedJoint->jointAngle();
    engine::JointAngleLimits2D limits = connectedJoint->limits();
    // Mirrored limits can arrive with min above max, for example 30 and -45, so they are sorted
    // before the comparison.
    float low = std::min(limits.min, limits.max);
    float high = std::max(limits.min, limits.max);
    // With limits of -30 and 45 the joint breaks below -90 or above 105 degrees.
    if (currentAngle < low - kOverBendDegrees || currentAngle > high + kOverBendDegrees) {
      BreakPart(true);
      // BreakPart has just stopped this very routine through StopAngleCheck, so nothing but the
      // return may follow.
      co_return;
    }
  }
}

void LivingPart::BreakPart(bool playSound) {
  // With the limits off HasLimitedJoint is false, so UpdateSide, ReverseJoint and the angle check
  // leave the joint alone until MendPart switches them on again.
  if (connectedJoint) connectedJoint->SetUseLimits(false);
  if (LivingBehaviour* living = Living()) living->Damage(living->health, true, true, false, 1.0f);
  if (playSound) PlayBreakSound();
  StopAngleCheck();
}

void LivingPart::PlayBreakSound() {
  if (audioSource && breakSound) audioSource->PlayOneShot(breakSound);
}

engine::Routine LivingPart::MendPart() {
  // Stopped first, so that the start at the end does not leave two checks running.
  StopAngleCheck();
  engine::Ref<engine::HingeJoint2D> joint = connectedJoint;
  if (joint) {
    // The force is saved as it is now, so wear from DamageJoint survives the mending.
    float breakForce = joint->breakForce();
    joint->SetBreakForce(std::numeric_limits<float>::infinity());
    // Must precede UpdateSide, which returns early while the limits are off.
    joint->SetUseLimits(true);
    // A body that turned round while the joint dangled kept the old side's limits.
    UpdateSide();
    co_await engine::wait::Seconds(kMendSeconds);
    // Tested again because the joint may have been destroyed during the wait.
    if (joint) joint->SetBreakForce(breakForce);
  } else {
    co_await engine::wait::Seconds(kMendSeconds);
  }
  if (canBreak) StartAngleCheck();
}

engine::Routine LivingPart::SetBreakCooldown() {
  canBreak = false;
  co_await engine::wait::Seconds(kBreakCooldownSeconds);
  // Goes back to the value seen in Awake, not to the one in force before the call.
  canBreak = startCanBreakState;
}

// Down to nothing at most: then any pull on the joint tears it.
void LivingPart::DamageJoint(float damage) {
  if (connectedJoint) connectedJoint->SetBreakForce(std::max(0.0f, connectedJoint->breakForce() - damage));
}

void LivingPart::ReverseJoint() {
  if (!HasLimitedJoint()) return;
  engine::JointAngleLimits2D limits = connectedJoint->limits();
  // Both ends change sign but are not swapped, so -30 and 45 become 30 and -45. Calling it twice
  // restores the start.
  connectedJoint->SetLimits({-limits.min, -limits.max});
  side = -side;
}

void LivingPart::PaintPartConnection() {
  if (!partConnection || breakWoundRadius.empty()) return;
  LivingBehaviour* living = Living();
  WoundBehaviour* wounds = living && living->woundBehaviour ? living->woundBehaviour.get() : GetComponent<WoundBehaviour>();
  if (!wounds) return;
  // The upper bound is excluded, so the index stays inside the list, which the check above has
  // shown to be non-empty.
  engine::Vec2 radius = breakWoundRadius[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(breakWoundRadius.size())))];
  engine::Vec3 at = partConnection->position();
  engine::Vec2 point{at.x, at.y};
  // Two wounds share one centre: this wider one comes first and the critical one second. A radius
  // of (3, 3) gives a rim of (5, 5) around it.
  wounds->CreateWound(point, radius + engine::Vec2{2.0f, 2.0f}, WoundType::Wound, multiWound, &multiWoundIgnored,
                      kTornWoundMultiRadius, kTornWoundRimAlphaLost, 1.0f);
  wounds->CreateWound(point, radius, WoundType::Critical, multiWound, &multiWoundIgnored, kTornWoundMultiRadius,
                      engine::Random::Range(tornedWoundAlphaLost[0], tornedWoundAlphaLost[1]), 1.0f);
}

// The range is given for a part with side 1; UpdateSide mirrors it for the other side.
void LivingPart::SetAnimationLimits(float min, float max) {
  animationLimits = {min, max};
  isAnimationLimits = true;
  UpdateSide();
}

void LivingPart::ResetAnimationLimits() {
  isAnimationLimits = false;
  UpdateSide();
}

void LivingPart::UpdateSide() {
  if (!HasLimitedJoint()) return;
  side = Utility::GetObjectSideLossy(transform());
  engine::JointAngleLimits2D limits;
  // The animation range is negated and swapped when mirrored, so -10 and 40 become -40 and 10. The
  // original limits are only multiplied by the side, which leaves min above max on side -1.
  if (isAnimationLimits)
    limits = side == 1 ? animationLimits : engine::JointAngleLimits2D{-animationLimits.max, -animationLimits.min};
  else
    limits = {originalLimits.min * static_cast<float>(side), originalLimits.max * static_cast<float>(side)};
  connectedJoint->SetLimits(limits);
}

void LivingPart::SetDrag(float drag, float angularDrag) {
  if (!rb) return;
  rb->SetDrag(drag);
  rb->SetAngularDrag(angularDrag);
}

void LivingPart::Jump(engine::Vec2 vector, float jumpForce) {
  LivingBehaviour* living = Living();
  // Each part pushes only itself, and only while the body is grounded and the part alive.
  if (!isGlobalGrounded || !rb || (living && living->isDead)) return;
  rb->AddForce(vector * jumpForce, engine::ForceMode2D::Impulse);
}

}  // namespace game
