// The fighting mode with guns: keeping distance, the line of fire, shooting stances, aiming
// every physics step while learning how each gun sits in the hand, and bursts of shots.
#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/FightingMath.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HeldWeapon.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"

namespace game {

using namespace fighting;

namespace {
int RandomWhole(const BerserkModBehaviour::IntRange& range) {
  return engine::Random::RangeInclusive(range[0], range[1]);
}
float RandomIn(const BerserkModBehaviour::Range& range) { return engine::Random::Range(range[0], range[1]); }
float FacingOf(const HeldWeapon* gun) { return gun->WeaponTransform()->lossyScale().x < 0 ? -1.0f : 1.0f; }
}  // namespace

// ---- Guns in hand ----

HeldWeapon* BerserkModBehaviour::GetGun(const LivingPart* arm) const {
  if (!IsUsableArm(arm)) return nullptr;
  const HandBehaviour* hand = arm->thisHandBehaviour.get();
  if (!hand || !hand->grabbed || !hand->grabbedBehaviour) return nullptr;
  return hand->grabbed->GetComponent<HeldWeapon>();
}

// Hands sit on the odd indices: 1 and 3 are lower arms, 0 and 2 the upper arms above them.
bool BerserkModBehaviour::HasGun() const { return GetGun(arms[1].get()) || GetGun(arms[3].get()); }

engine::Vec2 BerserkModBehaviour::FireDirection(const HeldWeapon* gun) {
  float s = FacingOf(gun);
  // Both the axis and the angle take the sign, so a bullet angle of 10 on a flipped gun becomes
  // the reversed axis turned by -10, a true mirror image.
  return Turned(gun->WeaponTransform()->right() * s, gun->BulletAngle() * s);
}

engine::Vec2 BerserkModBehaviour::Muzzle(const HeldWeapon* gun) {
  engine::Transform* barrel = gun->Muzzle();
  return Flat((barrel ? barrel : gun->WeaponTransform())->position());
}

bool BerserkModBehaviour::HasWeaponLineOfSight(const HeldWeapon* gun) const {
  if (!gun) return false;
  // The hits are walked in the order the cast gives them until one decides. Triggers, dead bodies
  // and the fighter's own parts are passed over, an ownerless obstacle answers no, and the body of
  // someone who is not a teammate answers yes.
  for (const engine::RaycastHit2D& hit :
       engine::Physics2D::LinecastAll(Muzzle(gun), AimPoint(), engine::Physics2D::AllLayers)) {
    if (hit.collider->isTrigger() || hit.collider->gameObject()->layer() == HumanoidBehaviour::kDeadBodyLayer)
      continue;
    HumanoidBehaviour* owner = GetOwner(hit.collider->transform());
    if (!owner) {
      // Light loose things in the way are shot through or knocked aside.
      engine::Rigidbody2D* rb = hit.collider->attachedRigidbody();
      if (rb && rb->bodyType() == engine::RigidbodyType2D::Dynamic && rb->mass() < 2) continue;
      return false;
    }
    if (owner == humanoidBehaviour.get()) continue;
    const BerserkModBehaviour* mode = owner->berserkModBehaviour.get();
    if (!mode || !IsTeammate(mode)) return true;
  }
  return true;
}

bool BerserkModBehaviour::HasLineOfSight() const {
  return HasWeaponLineOfSight(GetGun(arms[1].get())) || HasWeaponLineOfSight(GetGun(arms[3].get()));
}

// ---- Stances ----

bool BerserkModBehaviour::IsStanceAnimation(int32_t id) const {
  return id == tactisalSitAnimationID ||
         std::find(tacticalAimAnimationIDs.begin(), tacticalAimAnimationIDs.end(), id) != tacticalAimAnimationIDs.end();
}

void BerserkModBehaviour::ClearStance() {
  // Only a stance pose is stopped, so another animation that is playing goes on; the flag below is
  // dropped either way.
  if (humanoidBehaviour && humanoidBehaviour->currentAnimationID >= 0 &&
      IsStanceAnimation(humanoidBehaviour->currentAnimationID))
    humanoidBehaviour->StopAnimation();
  isInShootingStance = false;
}

void BerserkModBehaviour::TakeShootingStance() {
  StopMoving();
  ReleaseArms();
  isInShootingStance = true;
  // Keeps the later of two times, so taking the stance anew can't cut a burst pause short: at 10
  // with a reaction time of 0.4, a shot due at 11 stays at 11, while one due at 9 moves to 10.4.
  nextShotTime = std::max(nextShotTime, Now() + reactionTime);
  shotsLeftInBurst = RandomWhole(shotsPerBurst);
  int roll = engine::Random::RangeInclusive(0, 100);
  if (chanceToTacticalSit >= roll && HasAnimation(tactisalSitAnimationID)) {
    humanoidBehaviour->SetAnimation(tactisalSitAnimationID);
  } else if (!tacticalAimAnimationIDs.empty()) {
    int32_t pose = tacticalAimAnimationIDs[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(tacticalAimAnimationIDs.size())))];
    if (HasAnimation(pose)) humanoidBehaviour->SetAnimation(pose);
  }
}

// ---- Ranged decisions ----

bool BerserkModBehaviour::ContinueRetreat() {
  if (Now() < retreatEndTime) {
    float dir = AimPoint().x >= Position().x ? -1.0f : 1.0f;
    if (HasGroundAhead(dir) && !MoveTowards(Position().x + dir * 100, true)) {
      StopAiming();
      return true;
    }
  }
  isRetreating = false;
  nextRetreatTime = Now() + retreatCooldown;
  return false;
}

void BerserkModBehaviour::RangedBehaviour(float distance) {
  if (isRetreating && ContinueRetreat()) return;
  // With an attack distance of 20 and a ratio of 0.3 the retreat starts below 6. This call merely
  // arms it; movement begins in ContinueRetreat on the next one.
  if (distance < distanceToRangedAttack * retreatDistanceRatio && Now() >= nextRetreatTime &&
      !IsDefeated(target.get())) {
    isRetreating = true;
    retreatEndTime = Now() + retreatTime;
    StopAiming();
    ClearStance();
    return;
  }
  if (distance <= distanceToRangedAttack) {
    if (Now() >= nextLineOfSightCheck) {
      nextLineOfSightCheck = Now() + 0.1f;
      hasLineOfSight = HasLineOfSight();
    }
    if (TryThrow(distance)) return;
    if (hasLineOfSight) {
      AimAndFire();
      return;
    }
  } else if (TryThrow(distance)) {
    return;
  }
  StopAiming();
  if (MoveTowards(AimPoint().x, distance > distanceToRun)) GiveUpTarget();
}

void BerserkModBehaviour::AimAndFire() {
  if (!isInShootingStance) TakeShootingStance();
  FaceTowards(AimPoint().x);
  isAiming = true;
  float allowed = AllowedAimError();
  // Fire stands last because it pulls the trigger and passes the turn between hands, which must
  // wait for the shot time and for the error that Aim measured in the physics step.
  if (Now() < nextShotTime || allowed < lastAimError || !Fire(allowed)) return;
  aimingOffset = RandomIn(weaponAimingOffset);
  // A burst of 3 counts 2, 1, 0: the first two shots are followed by the short delay, the third by
  // the burst pause and a new count.
  if (--shotsLeftInBurst <= 0) {
    shotsLeftInBurst = RandomWhole(shotsPerBurst);
    nextShotTime = Now() + RandomIn(burstPause);
  } else {
    nextShotTime = Now() + RandomIn(shootingDelay);
  }
}

float BerserkModBehaviour::AllowedAimError() {
  if (lastAimError <= maxAimError) {
    aimStallHandled = false;
    aimStallSince = -1;
    return maxAimError;
  }
  if (aimStallSince < 0) aimStallSince = Now();
  float stall = Now() - aimStallSince;
  // Runs once per stall. Emptying alignedWeapons makes AlignHeldGrips classify the items again,
  // and dropping the stance makes AimAndFire take a new one, reaction time included.
  if (stall > 1.5f && !aimStallHandled) {
    // The gun may sit badly in the hand: look at the held items afresh.
    aimStallHandled = true;
    alignedWeapons.fill(nullptr);
    ClearStance();
  }
  // With maxAimError 4, an error of 8 blocks fire for the first 3 seconds of a stall; after that
  // 10 is allowed and the shot can go.
  return maxAimError * (stall > 3 ? 2.5f : 1.0f);
}

bool BerserkModBehaviour::Fire(float allowed) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    int arm = nextFiringArm;
    // The turn passes before the hand is checked, so two guns alternate and an empty hand merely
    // costs one of the two attempts.
    nextFiringArm = nextFiringArm == 1 ? 3 : 1;
    HeldWeapon* gun = GetGun(arms[static_cast<size_t>(arm)].get());
    if (!gun) continue;
    // lastAimError is the smaller error of two guns, so the gun about to fire is measured on its
    // own.
    if (AngleBetween(FireDirection(gun), AimPoint() - Muzzle(gun)) > allowed || !HasWeaponLineOfSight(gun)) continue;
    HandOf(arm)->TryInteract();
    return true;
  }
  return false;
}

// ---- Aiming, every physics step ----

void BerserkModBehaviour::Aim() {
  float smallest = kLargest;
  bool aimed = false;
  for (int i : {1, 3}) {
    HeldWeapon* gun = GetGun(arms[static_cast<size_t>(i)].get());
    if (!gun) continue;
    LivingPart* lower = arms[static_cast<size_t>(i)].get();
    auto k = static_cast<size_t>(i);
    float s = FacingOf(gun);
    engine::Vec2 f = FireDirection(gun);
    engine::Vec2 m = Muzzle(gun);
    engine::Vec2 aim = AimPoint();
    engine::Vec2 v = aim - m;
    engine::Vec2 armAt = lower->rb->position();
    // A target behind the gun but close to the arm is aimed at from the arm.
    if (Dot(f, v) < 0 && (aim - armAt).magnitude() < v.magnitude()) v = aim - armAt;
    float e = AngleBetween(f, v);
    float signedError = Cross(f, v) >= 0 ? e : -e;
    float x = Wrap(lower->rb->rotation() - LimbAngle(f));
    // Learns how far the lower arm's rotation lies from the barrel's angle, closing 5% of the gap
    // each step: a measured 10 gives 0.5, then 0.975. Wrap keeps the difference on the short way
    // round.
    gripOffset[k] += 0.05f * Wrap(x - gripOffset[k]);
    // What was learned holds for one gun on one side; a swap or a flip starts again from zero.
    if (s != sagSide[k] || sagWeapon[k] != gun) {
      sagSide[k] = s;
      sagWeapon[k] = gun;
      sagCompensation[k] = 0;
      gripOffset[k] = 0;
    }
    // Adds up the remaining error to lift a sagging gun, 0.02 per step for 5 degrees. Beyond 20
    // degrees the arm is still swinging, and summing then would overshoot; the clamp bounds it at
    // 15 either way.
    if (e < 20) sagCompensation[k] = std::clamp(sagCompensation[k] + signedError * 0.004f, -15.0f, 15.0f);
    float angle = LimbAngle(v) + gripOffset[k] + sagCompensation[k] + s * aimingOffset;
    float speed = std::clamp(weaponAimingForce * engine::Time::fixedDeltaTime(), 0.0f, 0.6f);
    RotateLimb(arms[k - 1].get(), angle, speed);
    RotateLimb(lower, angle, speed);
    smallest = std::min(smallest, e);
    aimed = true;
  }
  if (!aimed) {
    // Keeps AimAndFire from firing, since the allowed error stays below kLargest.
    lastAimError = kLargest;
    return;
  }
  float s = Side();
  for (int pair = 0; pair < 2; ++pair) {
    if (GetGun(arms[static_cast<size_t>(pair * 2 + 1)].get()) || !CanPunch(pair)) continue;
    RotateLimb(arms[static_cast<size_t>(pair * 2)].get(), s * 15, 0.3f);
    RotateLimb(arms[static_cast<size_t>(pair * 2 + 1)].get(), s * 75, 0.3f);
  }
  lastAimError = smallest;
}

void BerserkModBehaviour::StopAiming() {
  // Cleared before the early return, so learned sag and stall timing go even when aiming had not
  // begun.
  sagCompensation.fill(0);
  aimStallHandled = false;
  aimStallSince = -1;
  if (!isAiming) return;
  isAiming = false;
  lastAimError = kLargest;
  // A running punch drives the arms itself and must keep them.
  if (!isPunching) ReleaseArms();
}

}  // namespace game
