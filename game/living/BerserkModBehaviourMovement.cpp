// The fighting mode's walking: towards a point, turning to face it, noticing when it makes
// no progress, walking through defeated bodies and wandering when there is nothing to do.
#include <algorithm>

#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/FightingMath.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"

namespace game {

using namespace fighting;

namespace {
float SideOf(float x, float from) { return x >= from ? 1.0f : -1.0f; }
}  // namespace

// Marks the present position and time as the last progress; MoveTowards measures distance and
// waiting time from this mark.
void BerserkModBehaviour::ResetProgress() {
  progressPosition = Position();
  lastProgressTime = Now();
}

bool BerserkModBehaviour::IsMoving() const {
  if (!humanoidBehaviour) return false;
  int32_t pose = humanoidBehaviour->currentAnimationID;
  return pose == humanoidBehaviour->walkAnimationID || pose == runAnimationID;
}

// Only the walking and running poses are stopped, so another pose goes on undisturbed. The mark is
// renewed in either case, so time spent standing does not count as being stuck.
void BerserkModBehaviour::StopMoving() {
  if (IsMoving()) humanoidBehaviour->StopAnimation();
  ResetProgress();
}

// Takes one step of the walk and returns true when the caller should give up on this direction:
// there is no body, or the mark has gone unrenewed for stuckCheckInterval.
bool BerserkModBehaviour::MoveTowards(float x, bool run) {
  HumanoidBehaviour* body = humanoidBehaviour.get();
  if (!body) return true;
  FaceTowards(x);
  int32_t pose = run && HasAnimation(runAnimationID) ? runAnimationID : body->walkAnimationID;
  if (body->currentAnimationID != pose) {
    // Changing between walking and running keeps the old mark, otherwise frequent changes would
    // hide that the body is stuck.
    if (!IsMoving()) ResetProgress();
    body->SetAnimation(pose);
  }
  isInShootingStance = false;
  engine::Vec2 here = Position();
  if (std::abs(here.x - progressPosition.x) >= minimumMoveDistance) ResetProgress();
  // After half a second in place, defeated bodies ahead are made passable. The mark is renewed
  // only if a new one was found, so a real wall still lets the time run on to stuckCheckInterval.
  if (Now() - lastProgressTime >= 0.5f && PassThroughBodiesAhead(SideOf(x, here.x))) ResetProgress();
  return Now() - lastProgressTime >= stuckCheckInterval;
}

void BerserkModBehaviour::FaceTowards(float x) {
  float deadZone = turnDeadZone;
  // Near the target the dead zone shrinks with the reach but never below 0.1 unless turnDeadZone
  // is smaller: a reach of 2 gives 0.3, a reach of 0.4 gives 0.06, raised to 0.1.
  if (target && DistanceTo(target.get()) <= distanceToMeleeAttack)
    deadZone = std::min(turnDeadZone, std::max(PunchReach() * 0.15f, 0.1f));
  engine::Vec2 here = Position();
  if (std::abs(x - here.x) < deadZone || SideOf(x, here.x) == Side() || isPunching || Now() < flipLockedUntil)
    return;
  HumanoidBehaviour* body = humanoidBehaviour.get();
  // A body turns round on the ground only; in the air it would spin its whole length.
  if (body && body->mainLivingPart && body->mainLivingPart->isGlobalGrounded) body->ReverseBody();
}

engine::Bounds BerserkModBehaviour::GetBodyBounds() const {
  engine::Vec2 here = Position();
  // Starts as an empty box at the body's position, so without any colliders the result has zero
  // size.
  engine::Bounds bounds({here.x, here.y, 0}, {0, 0, 0});
  if (!humanoidBehaviour) return bounds;
  for (const auto& col : humanoidBehaviour->bodyParts)
    if (col) bounds.Encapsulate(col->bounds());
  return bounds;
}

bool BerserkModBehaviour::HasGroundAhead(float direction) const {
  engine::Bounds bounds = GetBodyBounds();
  float half = bounds.extents.y;
  // The ray starts half a body height to the side, at centre height, and is three halves long. For
  // a body 2 high it reaches 2 below the feet, so a lower drop counts as no ground.
  engine::Vec2 from{bounds.center.x + half * direction, bounds.center.y};
  for (const engine::RaycastHit2D& hit :
       engine::Physics2D::RaycastAll(from, {0, -1}, 3 * half, engine::Physics2D::AllLayers)) {
    if (hit.collider->isTrigger()) continue;
    if (GetOwner(hit.collider->transform()) != humanoidBehaviour.get()) return true;
  }
  return false;
}

bool BerserkModBehaviour::PassThroughBodiesAhead(float direction) {
  engine::Bounds bounds = GetBodyBounds();
  // The box is 1 wide and centred 0.5 beyond the body's edge, so it covers just the first unit
  // ahead.
  engine::Vec2 centre{bounds.center.x + (bounds.extents.x + 0.5f) * direction, bounds.center.y};
  bool added = false;
  for (engine::Collider2D* col : engine::Physics2D::OverlapBoxAll(centre, {1, bounds.size().y}, 0)) {
    HumanoidBehaviour* owner = GetOwner(col->transform());
    if (!owner || owner == humanoidBehaviour.get() || !owner->mainLivingBehaviour) continue;
    if (!IsDefeated(owner->mainLivingBehaviour.get())) continue;
    // A body already in the set is skipped, so the result is true only when something new became
    // passable.
    if (!passedBodies.insert(engine::Ref<HumanoidBehaviour>(owner)).second) continue;
    SetBodyCollision(owner, true);
    added = true;
  }
  return added;
}

void BerserkModBehaviour::SetBodyCollision(HumanoidBehaviour* other, bool ignore) {
  if (!humanoidBehaviour || engine::IsNull(other)) return;
  for (const auto* list : {&other->bodyParts, &other->modColliders})
    for (const auto& col : *list)
      if (col) humanoidBehaviour->DisableCollision(col.get(), ignore);
}

void BerserkModBehaviour::RestorePassedBodies(bool all) {
  for (auto it = passedBodies.begin(); it != passedBodies.end();) {
    HumanoidBehaviour* body = it->get();
    if (!body) {
      it = passedBodies.erase(it);
      continue;
    }
    if (!all && body->mainLivingBehaviour && IsDefeated(body->mainLivingBehaviour.get())) {
      ++it;
      continue;
    }
    // The entry goes before the teammate check, so a teammate leaves the set too although its
    // collisions stay ignored.
    it = passedBodies.erase(it);
    BerserkModBehaviour* mode = body->berserkModBehaviour.get();
    // Teammates never collide, so their ignores stay.
    if (mode && IsTeammate(mode)) continue;
    SetBodyCollision(body, false);
    // The line above switched the whole body back on, so an ignore still held for the arms has to
    // be set again.
    if (armsIgnoredWith.get() == body) IgnoreArmsCollision(body, true);
  }
}

void BerserkModBehaviour::Wander() {
  if (armsControlled) ReleaseArms();
  if (Now() >= wanderStateEndTime) {
    isWanderWalking = !isWanderWalking;
    const Range& length = isWanderWalking ? wanderWalkTime : wanderIdleTime;
    wanderStateEndTime = Now() + engine::Random::Range(length[0], length[1]);
    if (isWanderWalking) wanderDirection = engine::Random::value() < 0.5f ? -1.0f : 1.0f;
  }
  if (!isWanderWalking) {
    StopMoving();
    ClearStance();
    return;
  }
  if (!HasGroundAhead(wanderDirection)) wanderDirection = -wanderDirection;
  // The goal is always 100 ahead of the present position and is never reached; only its direction
  // matters. A true result means stuck, so the walk turns round with a fresh mark.
  if (MoveTowards(Position().x + wanderDirection * 100, false)) {
    wanderDirection = -wanderDirection;
    ResetProgress();
  }
}

}  // namespace game
