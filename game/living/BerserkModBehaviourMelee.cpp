// The fighting mode's close combat: reach and gap, melee range and guard, combos of punches
// driven every physics step, hits that land, and arms of two fighters passing each other.
#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/FightingMath.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/WoundBehaviour.h"

namespace game {

using namespace fighting;

namespace {
float Random(float a, float b) { return engine::Random::Range(a, b); }
HumanoidBehaviour* BodyOf(const LivingBehaviour* living) {
  return living && living->livingPart ? living->livingPart->humanBeh.get() : nullptr;
}
bool HasHand(const LivingPart* part) { return part->handBehaviour || part->thisHandBehaviour; }
// The larger full side of a collider's box: how long a blade or a club is.
float LongSide(const engine::Collider2D* col) {
  engine::Vec3 size = col->bounds().size();
  return std::max(size.x, size.y);
}
bool IsLiveDynamicPart(const LivingPart* part) {
  return part && part->rb && part->rb->bodyType() == engine::RigidbodyType2D::Dynamic && part->po &&
         part->po->living && !part->po->living->isDead;
}
}  // namespace

// ---- Reach and gap ----

engine::Vec2 BerserkModBehaviour::ArmShoulder(int pair) const {
  const LivingPart* upper = pair >= 0 && pair < 2 ? arms[static_cast<size_t>(pair * 2)].get() : nullptr;
  if (!upper || !upper->connectedJoint) return Position();
  return WorldPoint(upper->transform(), upper->connectedJoint->anchor());
}

engine::Vec2 BerserkModBehaviour::Shoulder() const {
  if (CanPunch(0)) return ArmShoulder(0);
  if (CanPunch(1)) return ArmShoulder(1);
  return Position();
}

bool BerserkModBehaviour::IsStabWeapon(const engine::GameObject* item) {
  if (engine::IsNull(item)) return false;
  const SharpBehaviour* sharp = item->GetComponent<SharpBehaviour>();
  // A short straight blade is thrust; one whose stab angle is off by more than 1 degree, or with a
  // collider 2.5 or longer, is swung.
  if (!sharp || std::abs(sharp->stabAngle) > 1.0f) return false;
  for (const engine::Collider2D* col : item->transform()->GetComponentsInChildren<engine::Collider2D>(true))
    if (LongSide(col) >= 2.5f) return false;
  return true;
}

float BerserkModBehaviour::HeldMeleeLength(int pair) {
  auto p = static_cast<size_t>(pair);
  engine::GameObject* item = HeldItem(pair * 2 + 1);
  if (!item) {
    measuredWeapon[p] = nullptr;
    measuredWeaponLength[p] = 0;
    measuredIsMelee[p] = measuredIsStab[p] = false;
    return 0;
  }
  // Measured once per held item, since it walks the item's colliders. An empty hand has already
  // cleared the slot.
  if (measuredWeapon[p].get() != item) {
    measuredWeapon[p] = item;
    measuredIsMelee[p] = GetItemKind(item) == ItemKind::Melee;
    measuredIsStab[p] = measuredIsMelee[p] && IsStabWeapon(item);
    float length = 0;
    // A swung weapon adds 0.7 of its longest collider side, 2.1 for one of length 3. A stabbing
    // weapon stays at 0, and ArmReach scales the arm instead.
    if (measuredIsMelee[p] && !measuredIsStab[p])
      for (const engine::Collider2D* col : item->transform()->GetComponentsInChildren<engine::Collider2D>(true))
        length = std::max(length, 0.7f * LongSide(col));
    measuredWeaponLength[p] = length;
  }
  return measuredWeaponLength[p];
}

float BerserkModBehaviour::ArmReach(int pair) {
  if (!CanPunch(pair)) return 0;
  LivingPart* upper = arms[static_cast<size_t>(pair * 2)].get();
  LivingPart* lower = arms[static_cast<size_t>(pair * 2 + 1)].get();
  const engine::HingeJoint2D* elbow = lower->connectedJoint.get();
  engine::Vec2 elbowOfUpper = WorldPoint(upper->transform(), elbow->connectedAnchor());
  engine::Vec2 elbowOfLower = WorldPoint(lower->transform(), elbow->anchor());
  HandBehaviour* hand = lower->thisHandBehaviour.get();
  engine::Vec2 handPoint = hand && hand->grabZone ? Flat(hand->grabZone->position()) : lower->rb->position();
  // Must come before the return line, as it also refreshes the measuredIsStab flag read there.
  float held = HeldMeleeLength(pair);
  float arm = Dist(elbowOfLower, handPoint) + Dist(ArmShoulder(pair), elbowOfUpper);
  // With 1 for each half of the arm and a ratio of 0.9 the bare reach is 1.8, a held length of 2.1
  // makes it 3.9, and a stabbing weapon lowers it to 1.44.
  return held + arm * punchReachRatio * (measuredIsStab[static_cast<size_t>(pair)] ? 0.8f : 1.0f);
}

float BerserkModBehaviour::PunchReach() { return std::max(ArmReach(0), ArmReach(1)); }

engine::Vec2 BerserkModBehaviour::PunchAimPoint(const engine::Transform* part, engine::Vec2 shoulder) {
  const engine::Collider2D* col = part->GetComponent<engine::Collider2D>();
  if (!col || !col->enabled()) return Flat(part->position());
  engine::Vec2 closest = engine::Physics2D::ClosestPoint(shoulder, col);
  engine::Vec2 centre = Flat(col->bounds().center);
  // Aims 15% of the way from the nearest surface point to the centre, so the fist presses into the
  // body instead of stopping at its edge.
  return closest + (centre - closest) * 0.15f;
}

bool BerserkModBehaviour::IsPunchTarget(const engine::Collider2D* col, const HumanoidBehaviour* body) const {
  if (engine::IsNull(col) || !col->enabled() || col->isTrigger() || !col->gameObject()->activeInHierarchy())
    return false;
  const LivingPart* part = col->GetComponent<LivingPart>();
  // Parts that carry a hand don't count, so a raised guard does not draw the blow to itself.
  if (!part || part->humanBeh.get() != body || HasHand(part)) return false;
  return part->po && part->po->living && !part->po->living->isLimb;
}

float BerserkModBehaviour::MeleeGap(const LivingBehaviour* living, bool horizontal) {
  if (engine::IsNull(living)) return kLargest;
  const HumanoidBehaviour* body = BodyOf(living);
  engine::Vec2 shoulder = Shoulder();
  if (!body) return Dist(shoulder, Flat(living->transform()->position()));
  float best = kLargest;
  for (int pair = 0; pair < 2; ++pair) {
    float reach = ArmReach(pair);
    if (reach <= 0) continue;
    engine::Vec2 from = ArmShoulder(pair);
    for (const auto& col : body->bodyParts) {
      if (!IsPunchTarget(col.get(), body)) continue;
      engine::Vec2 p = PunchAimPoint(col->transform(), from);
      float d = horizontal ? std::abs(p.x - from.x) : Dist(p, from);
      // Each arm's distance is measured in its own reach, then turned back into units of the
      // longer reach at the end. Arms of reach 2 and 4 at distances 3 and 3.2 give 1.5 and 0.8, so
      // the result is 3.2, which callers can compare with PunchReach.
      best = std::min(best, d / reach);
    }
  }
  return best == kLargest ? kLargest : best * PunchReach();
}

bool BerserkModBehaviour::IsDown(const LivingBehaviour* living) {
  const HumanoidBehaviour* body = BodyOf(living);
  // The body counts as down when its origin lies more than a full reach below the shoulder.
  // Callers pass the answer to MeleeGap, which then leaves height out of the distance.
  return body && body->transform()->position().y < Shoulder().y - PunchReach();
}

// ---- Melee range, approach and guard ----

void BerserkModBehaviour::UpdateMeleeRange(float gap, float reach) {
  // Two ratios keep the state from flickering at the border. With reach 2, an enter ratio of 0.9
  // and an exit ratio of 1.2, the fight starts at 1.8 and holds up to 2.4.
  bool inRange = reach > 0 && gap <= reach * (isInMeleeRange ? meleeExitRatio : meleeEnterRatio);
  if (inRange && !isInMeleeRange) {
    // Entering restarts the stall clock, opens the braking window and holds the first punch back
    // for at least 0.3 seconds. An old strike time would otherwise trip the stall check at once.
    lastStrikeTime = Now();
    meleeBrakeUntil = Now() + 0.3f;
    nextPunchTime = std::max(nextPunchTime, Now() + 0.3f + Random(0, 0.3f) * meleeTempo);
  }
  isInMeleeRange = inRange;
}

void BerserkModBehaviour::MeleeBehaviour(float distance) {
  if (isPunching) {
    StopMoving();
    return;
  }
  // Left over from an unfinished TryFetchWeapon; cleared here so that the arms are free for the
  // guard.
  if (reachDeadline >= 0) {
    ReleaseArms();
    reachDeadline = -1;
  }
  float speed = std::clamp(engine::Time::deltaTime() * 10, 0.0f, 1.0f);
  float reach = PunchReach();
  bool down = IsDown(target.get());
  float gap = MeleeGap(target.get(), down);
  UpdateMeleeRange(gap, reach);
  if (!isInMeleeRange) {
    if (MoveTowards(AimPoint().x, distance > distanceToRun)) {
      GiveUpTarget();
      return;
    }
    if (gap <= reach * guardDistanceRatio) {
      HoldGuard(0, speed);
      HoldGuard(1, speed);
    } else if (armsControlled) {
      ReleaseArms();
    }
    return;
  }
  StopMoving();
  // lastStrikeTime is renewed by each punch that gets as far as the strike, hit or miss. If none
  // does for meleeStallTime, the target is out of practical reach and is given up.
  if (Now() - lastStrikeTime > meleeStallTime) {
    ClearStance();
    GiveUpTarget();
    return;
  }
  // A body lying on the ground is punched from a crouch.
  if (down && HasAnimation(tactisalSitAnimationID)) {
    if (humanoidBehaviour->currentAnimationID != tactisalSitAnimationID)
      humanoidBehaviour->SetAnimation(tactisalSitAnimationID);
  } else {
    ClearStance();
  }
  FaceTowards(AimPoint().x);
  HoldGuard(0, speed);
  HoldGuard(1, speed);
  if (Now() >= nextPunchTime) {
    isPunching = true;
    punchCoroutine = StartCoroutine(PunchCombo());
  }
}

void BerserkModBehaviour::HoldGuard(int pair, float speed) {
  if (!CanPunch(pair)) return;
  float s = Side();
  // 90 is level towards the facing side. Guard angles of 30 and 50 put the upper arm at 60, below
  // level, and the lower arm at 140, above it, so the fist is raised.
  RotateLimb(arms[static_cast<size_t>(pair * 2)].get(), s * 90 - s * guardUpperArmAngle, speed);
  RotateLimb(arms[static_cast<size_t>(pair * 2 + 1)].get(), s * 90 + s * guardLowerArmAngle, speed);
}

void BerserkModBehaviour::BrakeMeleeApproach() {
  HumanoidBehaviour* body = humanoidBehaviour.get();
  if (!body || IsBusy() || !body->mainLivingPart || !body->mainLivingPart->isGlobalGrounded) return;
  // The share of speed taken per step: at 0.02 it is 1 - exp(-0.28), about 24%. The exponent keeps
  // the braking per second the same at other step lengths.
  float k = 1 - std::exp(-14 * engine::Time::fixedDeltaTime());
  float dir = AimPoint().x >= Position().x ? 1.0f : -1.0f;
  for (const auto& part : body->bodyPartsBeh) {
    if (!IsLiveDynamicPart(part.get())) continue;
    float c = dir * part->rb->velocity().x;
    if (c > 0) part->rb->AddForce({-dir * c * part->rb->mass() * k, 0}, engine::ForceMode2D::Impulse);
  }
}

// ---- Combos and punches ----

engine::Routine BerserkModBehaviour::PunchCombo() {
  isPunching = true;
  armsControlled = true;
  // Remembered because the target may change during the waits; the combo ends when it no longer
  // matches.
  engine::Ref<LivingBehaviour> punched = target;
  int punches = engine::Random::RangeInclusive(punchComboLength[0], punchComboLength[1]);
  for (int i = 0; i < punches; ++i) {
    if (!punched || punched.get() != target.get() || IsBusy() || !isBerserkModeActivated) break;
    if (MeleeGap(punched.get(), IsDown(punched.get())) > PunchReach() * meleeExitRatio) break;
    int weaponHand = FindHeldArm(ItemKind::Melee);
    int pair = weaponHand > 0 && CanPunch(weaponHand / 2) ? weaponHand / 2 : 1 - punchArmPair;
    punchArmPair = pair;
    // If the chosen arm finds nothing in reach the other takes the punch, provided it can punch at
    // all.
    if (!CanPunch(pair) || !PickPunchTarget(punched.get(), pair, true)) punchArmPair = 1 - punchArmPair;
    if (!CanPunch(punchArmPair)) break;
    co_await Punch(punchArmPair, punched);
    if (i + 1 < punches && punchComboDelay > 0)
      co_await engine::wait::Seconds(punchComboDelay * meleeTempo * Random(0.8f, 2.0f));
  }
  if (punched && engine::Random::value() < backstepChance) {
    float away = punched->transform()->position().x >= Position().x ? -1.0f : 1.0f;
    StepIn(Position().x + away * 10, PunchReach() * 0.6f);
  }
  flipLockedUntil = Now() + 0.3f;
  isPunching = false;
  punchCoroutine = {};
  nextPunchTime = Now() + NextMeleePause();
}

float BerserkModBehaviour::NextMeleePause() const {
  // With a cooldown and tempo of 1 the pause is 0.35 to 0.9 seconds; about one in ten grows by 0.2
  // to 0.5, which breaks up the rhythm.
  float pause = kickCooldownTime * meleeTempo * Random(0.35f, 0.9f);
  if (engine::Random::value() < 0.1f) pause += Random(0.2f, 0.5f);
  return pause;
}

engine::Routine BerserkModBehaviour::Punch(int pair, engine::Ref<LivingBehaviour> punched) {
  LivingPart* upper = arms[static_cast<size_t>(pair * 2)].get();
  LivingPart* lower = arms[static_cast<size_t>(pair * 2 + 1)].get();
  HeldMeleeLength(pair);
  currentSwingIsWeapon = measuredIsMelee[static_cast<size_t>(pair)];
  bool stab = currentSwingIsWeapon && IsStabWeapon(HeldItem(pair * 2 + 1));
  currentSwingIsStab = stab;
  // A stab first looks for a part other than the main one; the main part is allowed if nothing
  // else is in reach.
  engine::Transform* picked = PickPunchTarget(punched.get(), pair, !stab);
  if (!picked) picked = PickPunchTarget(punched.get(), pair, true);
  if (!picked) co_return;
  engine::Ref<engine::Transform> aimPart = picked;
  float tempo = meleeTempo * Random(0.85f, 1.2f);
  co_await DriveArm(pair, aimPart, ArmPhase::WindUp, tempo * punchWindUpTime * (currentSwingIsWeapon ? 2.0f : 1.0f));
  // The wind-up took time, so the arm, the part and the distance are checked again before any
  // force is applied.
  if (!aimPart || !CanPunch(pair) || IsBusy()) co_return;
  engine::Vec2 shoulder = ArmShoulder(pair);
  engine::Vec2 aim = PunchAimPoint(aimPart.get(), shoulder);
  float d = Dist(shoulder, aim);
  float reach = ArmReach(pair);
  if (d > reach * meleeExitRatio) co_return;
  // At reach 2 and distance 2.1 the step covers 0.3, which brings the part to 90% of the reach.
  if (d > reach * 0.9f) StepIn(aim.x, d - reach * 0.9f);
  lastStrikeTime = Now();
  // Raised damage lasts for the strike alone. StopPunch also calls RestoreFist, since stopping the
  // routine would skip the call below.
  BoostFist(upper, lower);
  engine::Vec2 dir = d > 0 ? (aim - shoulder) * (1.0f / d) : engine::Vec2{Side(), 0};
  ApplyPunchImpulse(upper->rb.get(), dir, upperArmForce, maxPunchSpeed);
  ApplyPunchImpulse(lower->rb.get(), dir, lowerArmForce, maxPunchSpeed);
  float strikeAngle = LimbAngle(dir);
  strikeLanded = false;
  co_await DriveArm(pair, aimPart, ArmPhase::Strike,
                    std::max(StrikeDuration(upper, lower, strikeAngle), punchStrikeTime * tempo));
  RestoreFist();
  co_await DriveArm(pair, aimPart, ArmPhase::Recover, punchRecoverTime * tempo * Random(0.8f, 1.4f));
  if (currentSwingIsWeapon) PullOutBlade(lower);
}

engine::Transform* BerserkModBehaviour::PickPunchTarget(const LivingBehaviour* punched, int pair, bool allowHead) {
  HumanoidBehaviour* body = BodyOf(punched);
  if (!body || !CanPunch(pair)) return nullptr;
  bool wantsMain = allowHead && engine::Random::value() < headPunchChance;
  engine::Vec2 shoulder = ArmShoulder(pair);
  float limit = ArmReach(pair) * meleeExitRatio;
  const LivingPart* main = body->mainLivingPart.get();
  engine::Transform* preferred = nullptr;
  engine::Transform* fallback = nullptr;
  float preferredDistance = kLargest, fallbackDistance = kLargest;
  for (const auto& col : body->bodyParts) {
    if (!IsPunchTarget(col.get(), body)) continue;
    const LivingPart* part = col->GetComponent<LivingPart>();
    bool isMain = part == main;
    if (!allowHead && isMain) continue;
    float c = Dist(shoulder, PunchAimPoint(col->transform(), shoulder));
    if (c > limit) continue;
    // Two winners are kept: the nearest part of the wanted sort and the nearest of all. The second
    // is used when the wanted sort is out of reach.
    if (c < fallbackDistance) fallbackDistance = c, fallback = col->transform();
    if (isMain == wantsMain && c < preferredDistance) preferredDistance = c, preferred = col->transform();
  }
  return preferred ? preferred : fallback;
}

engine::Routine BerserkModBehaviour::DriveArm(int pair, engine::Ref<engine::Transform> aimPart, ArmPhase phase,
                                              float duration) {
  engine::Ref<LivingPart> upper = arms[static_cast<size_t>(pair * 2)];
  engine::Ref<LivingPart> lower = arms[static_cast<size_t>(pair * 2 + 1)];
  int guardPair = 1 - pair;
  float s = Side();
  for (float t = 0; t < duration; t += engine::Time::fixedDeltaTime()) {
    // The arms and the aim can be lost between steps. Leaving the loop is enough, as Punch repeats
    // the checks after the wind-up.
    if (!aimPart || !IsUsableArm(upper.get()) || !IsUsableArm(lower.get()) || IsBusy()) break;
    engine::Vec2 shoulder = WorldPoint(upper->transform(), upper->connectedJoint->anchor());
    float angle = LimbAngle(PunchAimPoint(aimPart.get(), shoulder) - shoulder);
    if (phase == ArmPhase::WindUp) {
      if (currentSwingIsStab) {
        RotateLimb(upper.get(), s * -20, 0.3f);
        RotateLimb(lower.get(), s * 35, 0.3f);
      } else if (currentSwingIsWeapon) {
        // Straight up is 180; the extra 20 leans the weapon arm back over the shoulder, away from
        // the target.
        RotateLimb(upper.get(), s * 20 + 180, 0.25f);
        RotateLimb(lower.get(), s * 20 + 180, 0.25f);
      } else {
        RotateLimb(upper.get(), angle - s * punchWindUpAngle, 0.25f);
        RotateLimb(lower.get(), angle + s * punchElbowBend, 0.25f);
      }
    } else if (phase == ArmPhase::Strike) {
      // AlignHeldGrips holds the weapon square to the forearm, so the arm stops short to bring the
      // weapon round. For a target at 90 with Side() at 1, a swing puts the arm at 30 and the
      // weapon at 120.
      if (currentSwingIsWeapon) angle -= s * (currentSwingIsStab ? 70.0f : 60.0f);
      RotateLimb(upper.get(), angle, 0.6f);
      RotateLimb(lower.get(), angle, 0.6f);
      if (!strikeLanded) strikeLanded = TryLandPunch(lower.get(), aimPart.get());
    } else {
      HoldGuard(1 - guardPair, 0.3f);
    }
    HoldGuard(guardPair, 0.3f);
    co_await engine::wait::FixedUpdate();
  }
}

float BerserkModBehaviour::StrikeDuration(const LivingPart* upper, const LivingPart* lower, float angle) const {
  float m = std::max(std::abs(Wrap(angle - upper->rb->rotation())), std::abs(Wrap(angle - lower->rb->rotation())));
  float maxSpeed = engine::Physics2D::kMaxRotationPerStep / engine::Time::fixedDeltaTime();
  // The engine caps rotation per step, so a long turn needs more time than punchStrikeTime. If the
  // cap were 10 degrees at a step of 0.02, turning 90 would take 0.18 seconds plus two steps, 0.22
  // in all.
  return std::max(punchStrikeTime, 2 * engine::Time::fixedDeltaTime() + m / std::max(maxSpeed, 1.0f));
}

void BerserkModBehaviour::ApplyPunchImpulse(engine::Rigidbody2D* body, engine::Vec2 dir, float force, float maxSpeed) {
  if (!body) return;
  // Speed still free before the cap. At a cap of 12 and 10 already reached, a body of mass 0.5
  // gets an impulse of at most 1; one beyond the cap gets nothing and is not slowed.
  float room = maxSpeed - (dir.x * body->velocity().x + dir.y * body->velocity().y);
  body->AddForce(dir * std::min(force, body->mass() * std::max(room, 0.0f)), engine::ForceMode2D::Impulse);
}

void BerserkModBehaviour::StepIn(float targetX, float distance) {
  HumanoidBehaviour* body = humanoidBehaviour.get();
  if (!body || !body->mainLivingPart || !body->mainLivingPart->isGlobalGrounded) return;
  // Covers the distance in 0.2 seconds: 0.3 units give a speed of 1.5, while 2 units would give 10
  // and are held to 8. Parts already faster are left alone, and the rest are raised to the same
  // speed so the body moves as one.
  float speed = std::min(distance / 0.2f, 8.0f);
  float dir = targetX >= Position().x ? 1.0f : -1.0f;
  for (const auto& part : body->bodyPartsBeh) {
    if (!IsLiveDynamicPart(part.get())) continue;
    float along = dir * part->rb->velocity().x;
    if (along < speed)
      part->rb->AddForce({dir * (speed - along) * part->rb->mass(), 0}, engine::ForceMode2D::Impulse);
  }
}

void BerserkModBehaviour::BoostFist(LivingPart* upper, LivingPart* lower) {
  if (!hasArmDamageControl) return;
  for (LivingPart* part : {upper, lower})
    if (part && part->po) part->po->physicalDamageMultiplier = punchDamageMultiplier;
}

void BerserkModBehaviour::RestoreFist() {
  if (!hasArmDamageControl) return;
  // Resets both pairs, so a caller need not know which arm was striking.
  for (auto& arm : arms)
    if (arm && arm->po) arm->po->physicalDamageMultiplier = 1;
}

// ---- Landing a hit ----

bool BerserkModBehaviour::TryLandPunch(LivingPart* fist, engine::Transform* aimPart) {
  const LivingPart* aimed = aimPart ? aimPart->GetComponent<LivingPart>() : nullptr;
  HumanoidBehaviour* body = aimed ? aimed->humanBeh.get() : nullptr;
  if (!body || !fist) return false;
  strikeColliders = fist->GetComponents<engine::Collider2D>();
  bool weaponHit = false;
  HandBehaviour* hand = fist->thisHandBehaviour.get();
  // In a weapon swing the weapon's colliders strike too, and a touch by the fist then also counts
  // as a weapon hit.
  if (currentSwingIsWeapon && hand && hand->grabbed) {
    for (engine::Collider2D* col : hand->grabbed->GetComponentsInChildren<engine::Collider2D>(true))
      strikeColliders.push_back(col);
    weaponHit = true;
  }
  for (const auto& col : body->bodyParts) {
    if (!IsPunchTarget(col.get(), body)) continue;
    for (engine::Collider2D* strike : strikeColliders) {
      if (!strike->enabled() || strike->isTrigger()) continue;
      engine::ColliderDistance2D contact = engine::Physics2D::Distance(strike, col.get());
      // Overlapping shapes report a negative distance, so they pass along with near touches up to
      // 0.05.
      if (!contact.isValid || contact.distance > 0.05f) continue;
      auto* victim = col->GetComponent<LivingBehaviour>();
      // The blow counts as landed even on a part that can't be hurt, which ends the search.
      if (victim && victim->woundBehaviour && !victim->isImmortal) HitPart(victim, contact, fist, weaponHit);
      return true;
    }
  }
  return false;
}

void BerserkModBehaviour::HitPart(LivingBehaviour* victim, const engine::ColliderDistance2D& contact,
                                  const LivingPart* fist, bool weaponHit) {
  const Range& damage = weaponHit ? meleeWeaponDamage : punchDamage;
  victim->Damage(Random(damage[0], damage[1]), false, true, false, 1);
  // Share of health lost after this hit: 40 left of 100 gives 0.6. With wound radii from 0.1 to
  // 0.3 the wound is then 0.22.
  float a = victim->maxHealth > 0 ? 1 - victim->health / victim->maxHealth : 1;
  float r = punchWoundRadius[0] + std::clamp(a, 0.0f, 1.0f) * (punchWoundRadius[1] - punchWoundRadius[0]);
  engine::Vec2 point = contact.pointB;
  WoundBehaviour* wounds = victim->woundBehaviour.get();
  wounds->CreateWound(point, {r, r * Random(0.8f, 1.2f)}, WoundType::Wound, true, nullptr, 0.4f, 0.55f, 1);
  float p = punchCriticalFromDamage;
  // With a threshold of 0.5 a loss of 0.6 gives a 20% chance of a critical wound. A threshold of 1
  // would divide by zero, so it gets a chance of 0 instead.
  float q = p == 1 ? 0 : std::clamp((a - p) / (1 - p), 0.0f, 1.0f);
  if (engine::Random::value() < q) {
    float rc = punchCriticalRadius[0] + q * (punchCriticalRadius[1] - punchCriticalRadius[0]);
    wounds->CreateWound(point, {rc, rc}, WoundType::Critical, true, nullptr, 0.2f, 0.55f, 1);
  }
  wounds->CreateParticle({point.x, point.y, 0}, contact.normal * -1.0f, 0);
  HumanoidBehaviour* body = BodyOf(victim);
  PlayHitEmotes(body);
  if (!body) return;
  // Pushes away from the fist and slightly up. The impulse grows with each part's mass, so the
  // dynamic parts all gain the same speed.
  float side = fist->rb && point.x < fist->rb->position().x ? -1.0f : 1.0f;
  engine::Vec2 k = engine::Vec2{side, 0.3f}.normalized();
  for (const auto& part : body->bodyPartsBeh)
    if (part && part->rb && part->rb->bodyType() == engine::RigidbodyType2D::Dynamic)
      part->rb->AddForce(k * (punchKnockback * part->rb->mass()), engine::ForceMode2D::Impulse);
}

void BerserkModBehaviour::PullOutBlade(LivingPart* lower) {
  HandBehaviour* hand = lower ? lower->thisHandBehaviour.get() : nullptr;
  SharpBehaviour* sharp = hand && hand->grabbed ? hand->grabbed->GetComponent<SharpBehaviour>() : nullptr;
  if (!sharp) return;
  for (size_t i = sharp->jointsList.size(); i-- > 0;) {
    // StopConnection may remove more than one entry, so the index is tested again against the
    // current size.
    if (i >= sharp->jointsList.size()) continue;
    engine::SliderJoint2D* joint = sharp->jointsList[i].get();
    if (!joint || !joint->connectedBody()) {
      sharp->jointsList.erase(sharp->jointsList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    auto* pb = joint->connectedBody()->GetComponent<PhysicalBehaviour>();
    sharp->StopConnection(joint, WorldPoint(joint->transform(), joint->anchor()), pb);
  }
}

void BerserkModBehaviour::StopPunch() {
  StopThrow();
  if (punchCoroutine) StopCoroutine(punchCoroutine);
  RestoreFist();
  punchCoroutine = {};
  isPunching = false;
}

// ---- Arms of two fighters ----

bool BerserkModBehaviour::IsTargetedBy(const HumanoidBehaviour* other) const {
  const BerserkModBehaviour* mode = other ? other->berserkModBehaviour.get() : nullptr;
  return mode && mode->isBerserkModeActivated && mode->armsIgnoredWith.get() == humanoidBehaviour.get();
}

void BerserkModBehaviour::SetArmsCollisionWith(HumanoidBehaviour* enemy) {
  if (enemy == armsIgnoredWith.get()) return;
  // Collisions with the former enemy come back only if that fighter isn't ignoring ours in turn;
  // the setting is shared by both, and restoring it would undo theirs.
  if (armsIgnoredWith && !IsTargetedBy(armsIgnoredWith.get())) IgnoreArmsCollision(armsIgnoredWith.get(), false);
  armsIgnoredWith = enemy;
  if (enemy) IgnoreArmsCollision(enemy, true);
}

void BerserkModBehaviour::IgnoreArmsCollision(HumanoidBehaviour* enemy, bool ignore) {
  if (engine::IsNull(enemy)) return;
  const BerserkModBehaviour* mode = enemy->berserkModBehaviour.get();
  // Teammates keep passing through each other's arms even when ignore is false. Fighters without a
  // team don't count as teammates here.
  bool teammate = currentTeam != BerserkTeams::None && mode && IsTeammate(mode);
  for (const auto& arm : arms) {
    if (!arm) continue;
    for (engine::Collider2D* own : arm->GetComponents<engine::Collider2D>())
      for (const auto& part : enemy->bodyPartsBeh) {
        // Limited to the opponent's parts with a hand, so blows still meet the rest of the body.
        if (!part || !HasHand(part.get())) continue;
        for (engine::Collider2D* theirs : part->GetComponents<engine::Collider2D>())
          engine::Physics2D::IgnoreCollision(own, theirs, ignore || teammate);
      }
  }
}

}  // namespace game
