// The fighting mode's items: what kind of weapon an item is, fetching free weapons, keeping
// held ones aligned with the hand, lightening heavy clubs, and throwing grenades.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/FightingMath.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HeldWeapon.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/SharpBehaviour.h"

namespace game {

using namespace fighting;

namespace {
bool NamesArrow(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("arrow") != std::string::npos;
}
engine::Rigidbody2D* BodyOfItem(const engine::GameObject* item) {
  if (auto* physical = item->GetComponent<PhysicalBehaviour>(); physical && physical->rb) return physical->rb.get();
  return item->GetComponent<engine::Rigidbody2D>();
}
BerserkModBehaviour::WeaponTraits TraitsOf(const engine::GameObject& item) {
  return BerserkModBehaviour::readWeaponTraits ? BerserkModBehaviour::readWeaponTraits(item)
                                               : BerserkModBehaviour::WeaponTraits{};
}
}  // namespace

// ---- Item kinds ----

BerserkModBehaviour::ItemKind BerserkModBehaviour::GetItemKind(const engine::GameObject* item) {
  if (engine::IsNull(item)) return ItemKind::None;
  // The order of tests decides mixed items: a gun with a blade counts as a gun, and a grenade that
  // is also sharp as a throwable.
  if (item->GetComponent<HeldWeapon>()) return ItemKind::Gun;
  WeaponTraits traits = TraitsOf(*item);
  if (traits.isGrenade) return ItemKind::Throwable;
  if (traits.isBomb && item->GetComponent<Interactable>()) {
    engine::Rigidbody2D* rb = BodyOfItem(item);
    if (rb && rb->mass() <= 1.5f) return ItemKind::Throwable;
  }
  if (traits.isStunBaton) return ItemKind::Melee;
  const SharpBehaviour* sharp = item->GetComponent<SharpBehaviour>();
  if (sharp && sharp->sharpType != SharpType::Syringe && !NamesArrow(item->name)) return ItemKind::Melee;
  return ItemKind::None;
}

float BerserkModBehaviour::BlastRadius(const engine::GameObject* item) {
  return engine::IsNull(item) ? 5.0f : TraitsOf(*item).blastRadius;
}

// ---- Hands ----

int BerserkModBehaviour::FindHeldArm(ItemKind kind) const {
  // Returns the lower arm's index, 1 before 3, or -1 for none. Callers test the sign and halve the
  // index for the arm pair: 1 / 2 is 0 and 3 / 2 is 1.
  for (int i : {1, 3})
    if (engine::GameObject* item = HeldItem(i); item && GetItemKind(item) == kind) return i;
  return -1;
}

int BerserkModBehaviour::GetFreeHandIndex() const {
  for (int i : {1, 3}) {
    const LivingPart* lower = arms[static_cast<size_t>(i)].get();
    if (!IsUsableArm(lower) || !IsUsableArm(arms[static_cast<size_t>(i - 1)].get())) continue;
    const HandBehaviour* hand = lower->thisHandBehaviour.get();
    if (hand && !hand->grabbed && lower->po->living && !lower->po->living->isDead) return i;
  }
  return -1;
}

// ---- Fetching ----

bool BerserkModBehaviour::IsAvailableWeapon(const Thing* thing) const {
  if (engine::IsNull(thing) || !thing->gameObject()->activeInHierarchy() || IsIgnored(thing)) return false;
  // A grenade thrown by this fighter stays barred until its time in liveGrenades runs out, so it
  // is not picked up again while it may still go off.
  auto live = liveGrenades.find(thing->GetInstanceID());
  if (live != liveGrenades.end() && live->second > Now()) return false;
  ItemKind kind = GetItemKind(thing->gameObject());
  if (kind == ItemKind::None) return false;
  // Weapons come only from the floor and from defeated bodies.
  for (const auto& hand : thing->hands) {
    // Each hand on the item must belong to another fighter who is defeated. A hand without an
    // owner, or the fighter's own, rules the item out.
    HumanoidBehaviour* holder = hand ? hand->hB.get() : nullptr;
    if (!holder || holder == humanoidBehaviour.get() || !IsDefeated(holder->mainLivingBehaviour.get())) return false;
  }
  // A gun in someone's backpack is theirs.
  auto* weapon = thing->gameObject()->GetComponent<HeldWeapon>();
  return !(kind == ItemKind::Gun && weapon && weapon->connectedBackpack);
}

Thing* BerserkModBehaviour::FindWeapon(float radius, bool gunsOnly) {
  bool holdsThrowable = FindHeldArm(ItemKind::Throwable) > 0;
  Thing* best = nullptr;
  float bestScore = kLargest;
  for (engine::Collider2D* col : engine::Physics2D::OverlapCircleAll(Position(), radius, engine::Physics2D::AllLayers)) {
    Thing* thing = col->GetComponent<Thing>();
    if (!IsAvailableWeapon(thing)) continue;
    ItemKind kind = GetItemKind(thing->gameObject());
    if ((holdsThrowable && kind == ItemKind::Throwable) || (gunsOnly && kind != ItemKind::Gun)) continue;
    // Distance is weighted by kind, and the lowest score wins: a gun at 10 scores 10, a blade at 7
    // scores 8.75 and beats it, a grenade at 7 scores 10.5 and loses. Ties keep the first found.
    float factor = kind == ItemKind::Gun ? 1.0f : kind == ItemKind::Melee ? 1.25f : 1.5f;
    float score = (Flat(thing->transform()->position()) - Position()).magnitude() * factor;
    if (score < bestScore) bestScore = score, best = thing;
  }
  return best;
}

// Returns true when this call spent itself on the fetch, even on giving up midway, and false when
// there is nothing to go for. A negative reachDeadline means the hand is not yet reaching.
bool BerserkModBehaviour::TryFetchWeapon(float maxDistance) {
  if (HasGun()) return false;
  bool gunsOnly = FindHeldArm(ItemKind::Melee) > 0;
  // Someone holding a melee weapon looks for guns alone, and no farther than gunUpgradeRadius.
  if (gunsOnly) maxDistance = std::min(maxDistance, gunUpgradeRadius);
  int handIndex = GetFreeHandIndex();
  if (handIndex < 0) return false;
  // Checked again on each call, since the wanted weapon can be destroyed or taken on the way. If
  // the hand was already reaching, arms and crouch are undone before another search.
  if (!IsAvailableWeapon(wantedWeapon.get())) {
    if (reachDeadline >= 0) {
      ReleaseArms();
      ClearStance();
    }
    if (Now() < nextWeaponSearchTime) return false;
    nextWeaponSearchTime = Now() + std::max(targetSearchInterval, 0.1f);
    wantedWeapon = FindWeapon(std::min(weaponSearchRadius, maxDistance), gunsOnly);
    reachDeadline = -1;
  }
  if (!wantedWeapon) return false;
  engine::Vec2 w = Flat(wantedWeapon->transform()->position());
  if ((w - Position()).magnitude() > maxDistance) {
    wantedWeapon = nullptr;
    reachDeadline = -1;
    ReleaseArms();
    ClearStance();
    return false;
  }
  HandBehaviour* hand = HandOf(handIndex);
  float dx = std::abs(w.x - hand->grabZone->position().x);
  // With a hand radius of 1, the fighter runs beyond 3 units, walks down to 0.8 and then reaches.
  // Height is left out here and is checked later, just before the grab.
  if (dx > 0.8f * hand->radius) {
    if (reachDeadline >= 0) {
      ReleaseArms();
      reachDeadline = -1;
    }
    if (MoveTowards(w.x, dx > 3 * hand->radius)) AbandonWeapon();
    return true;
  }
  if (reachDeadline < 0) {
    reachDeadline = Now() + weaponPickupTimeout;
    StopMoving();
    FaceTowards(w.x);
    if (HasAnimation(tactisalSitAnimationID)) humanoidBehaviour->SetAnimation(tactisalSitAnimationID);
    // A dead body's hands let go of the weapon shortly after.
    for (size_t i = wantedWeapon->hands.size(); i-- > 0;)
      if (wantedWeapon->hands[i]) wantedWeapon->hands[i]->DisableWork(true);
  }
  if (Now() > reachDeadline) {
    AbandonWeapon();
    return true;
  }
  ReachForWeapon(handIndex, w);
  // Another hand still holds the item, so wait; the deadline above ends the wait if it does not
  // let go.
  if (!wantedWeapon->hands.empty()) return true;
  if ((Flat(hand->grabZone->position()) - w).magnitude() > hand->radius) return true;
  hand->TryGrab();
  if (!hand->grabbed || GetItemKind(hand->grabbed->gameObject()) == ItemKind::None) {
    // TryGrab with something in hand lets it go. A wrong item is dropped this way, and the wanted
    // one is ignored so that the next search passes it over.
    if (hand->grabbed) hand->TryGrab();
    Ignore(wantedWeapon.get(), 10);
  } else {
    showOffArm = handIndex;
    showOffUntil = Now() + engine::Random::Range(0.5f, 0.8f);
    PlayEmote(humanoidBehaviour.get(), smugEmoteIDs, 0.5f);
  }
  wantedWeapon = nullptr;
  reachDeadline = -1;
  ReleaseArms();
  ClearStance();
  return true;
}

void BerserkModBehaviour::ReachForWeapon(int handIndex, engine::Vec2 w) {
  LivingPart* upper = arms[static_cast<size_t>(handIndex - 1)].get();
  LivingPart* lower = arms[static_cast<size_t>(handIndex)].get();
  float angle = LimbAngle(w - upper->rb->position());
  // Turns half of the remaining angle at a frame time of 0.02. The clamp stops a long frame from
  // overshooting, and Wrap goes the short way, so from 170 to -170 is 20 degrees.
  float step = std::clamp(engine::Time::deltaTime() * 25, 0.0f, 1.0f);
  armsControlled = true;
  for (LivingPart* part : {upper, lower}) {
    part->isControlled = true;
    float rotation = part->rb->rotation();
    part->rb->MoveRotation(rotation + step * Wrap(angle - rotation));
  }
}

void BerserkModBehaviour::AbandonWeapon() {
  Ignore(wantedWeapon.get(), 10);
  wantedWeapon = nullptr;
  reachDeadline = -1;
  ReleaseArms();
  ClearStance();
}

void BerserkModBehaviour::ShowOffWeapon() {
  StopMoving();
  ClearStance();
  if (showOffArm <= 0 || !CanPunch(showOffArm / 2)) return;
  // A limb points along its negative up axis, so 180 is straight up. Side() tilts the arm 25
  // degrees forward of that: 155 on one side, 205 on the other.
  float angle = 180 - 25 * Side();
  float speed = std::clamp(engine::Time::deltaTime() * 12, 0.0f, 1.0f);
  RotateLimb(arms[static_cast<size_t>(showOffArm - 1)].get(), angle, speed);
  RotateLimb(arms[static_cast<size_t>(showOffArm)].get(), angle, speed);
}

// ---- Grips ----

void BerserkModBehaviour::AlignHeldGrips() {
  // Refilled by LightenHeavyWeapon in this pass, so that the restore at the end can tell dropped
  // weapons from held ones.
  heldHeavyWeapons.clear();
  for (int i : {1, 3}) {
    engine::GameObject* item = HeldItem(i);
    if (!item) continue;
    auto k = static_cast<size_t>(i);
    if (alignedWeapons[k].get() != item) {
      alignedWeapons[k] = item;
      alignedKinds[k] = GetItemKind(item);
    }
    ItemKind kind = alignedKinds[k];
    if (kind == ItemKind::Melee) LightenHeavyWeapon(HandOf(i));
    if (kind != ItemKind::Gun && kind != ItemKind::Melee) continue;
    engine::Vec2 itemDirection =
        kind == ItemKind::Gun ? FireDirection(item->GetComponent<HeldWeapon>()) : item->transform()->up();
    float gripAngle = kind == ItemKind::Melee ? Side() * 90 : 0;
    LivingPart* lower = arms[k].get();
    engine::Vec2 armDirection = Turned(lower->transform()->up() * -1.0f, gripAngle);
    if (AngleBetween(itemDirection, armDirection) > 10) AlignGrip(lower, itemDirection, gripAngle);
  }
  RestoreDroppedHeavyWeapons(false);
}

void BerserkModBehaviour::AlignGrip(LivingPart* arm, engine::Vec2 itemDirection, float gripAngle) {
  HandBehaviour* hand = arm->thisHandBehaviour.get();
  if (!hand || !hand->joint || !hand->grabbedBehaviour || !hand->grabbedBehaviour->rb) return;
  // A two-handed hold is shaped by both hands; turning it in one would tear the other.
  for (const auto& part : humanoidBehaviour->bodyPartsBeh) {
    HandBehaviour* other = part && part.get() != arm ? part->thisHandBehaviour.get() : nullptr;
    if (other && other->grabbed && other->grabbed.get() == hand->grabbed.get()) return;
  }
  engine::Vec2 armDirection = Turned(arm->transform()->up() * -1.0f, gripAngle);
  float a = AngleBetween(armDirection, itemDirection);
  if (a < 2) return;
  // The joint goes first, otherwise it would pull against the new pose; CreateJoint at the end
  // fixes the item as it then stands.
  engine::Object::Destroy(hand->joint.get());
  hand->joint = nullptr;
  // Gives the way to turn: with the item along (1, 0) and the arm along (0, 1) the cross is 1, so
  // the item turns by +90 onto the arm. A negative cross turns it the other way.
  float cross = itemDirection.x * armDirection.y - itemDirection.y * armDirection.x;
  float signedA = cross >= 0 ? a : -a;
  engine::Rigidbody2D* rb = hand->grabbedBehaviour->rb.get();
  engine::Vec2 pivot = Flat(hand->grabZone->position());
  // Turning about the grab zone keeps the gripped spot in the hand while the rest of the item
  // swings.
  engine::Vec2 position = pivot + Turned(rb->position() - pivot, signedA);
  float rotation = rb->rotation() + signedA;
  rb->SetPosition(position);
  rb->SetRotation(rotation);
  engine::Transform* item = rb->transform();
  item->SetPosition({position.x, position.y, 0});
  item->SetEulerAngles({0, 0, rotation});
  hand->CreateJoint(rb);
}

// ---- Heavy melee weapons ----

void BerserkModBehaviour::LightenHeavyWeapon(HandBehaviour* hand) {
  engine::Rigidbody2D* rb = hand && hand->grabbedBehaviour ? hand->grabbedBehaviour->rb.get() : nullptr;
  if (!rb || rb->mass() <= heavyWeaponMass) return;
  // Comes before the early return because the set is rebuilt each pass; a weapon missing from it
  // would get its full weight back while still held.
  heldHeavyWeapons.insert(rb);
  engine::Ref<engine::Rigidbody2D> key(rb);
  // Guards the saved scale: a second pass would store the reduced value as the original and shrink
  // it again.
  if (lightenedWeapons.count(key)) return;
  lightenedWeapons[key] = rb->gravityScale();
  // A club of mass 12 with a limit of 4 gets a third of its gravity and so weighs as much as one
  // of mass 4. Its mass is unchanged, so it still hits as a heavy body.
  rb->SetGravityScale(rb->gravityScale() * heavyWeaponMass / rb->mass());
}

void BerserkModBehaviour::RestoreDroppedHeavyWeapons(bool all) {
  restoreBuffer.clear();
  // Keys are collected first, since erasing during the walk would invalidate the loop's iterator.
  for (const auto& [rb, scale] : lightenedWeapons)
    if (all || !heldHeavyWeapons.count(rb.get())) restoreBuffer.push_back(rb);
  for (const auto& rb : restoreBuffer) {
    if (rb) rb->SetGravityScale(lightenedWeapons[rb]);
    lightenedWeapons.erase(rb);
  }
}

// ---- Throwing ----

float BerserkModBehaviour::MinThrowDistance(const engine::GameObject* item) const {
  // A throw minimum of 8 and a blast radius of 5 give 10, so the thrower stands at least twice the
  // radius away. Without an item the radius is taken as 5.
  return std::max(throwMinDistance, 2 * BlastRadius(item));
}

bool BerserkModBehaviour::TryThrow(float distance) {
  if (isThrowing) return true;
  if (Now() < nextThrowTime || distance > throwMaxDistance) return false;
  int hand = FindHeldArm(ItemKind::Throwable);
  if (hand < 0 || !CanPunch(hand / 2) || distance < MinThrowDistance(HeldItem(hand))) return false;
  StopAiming();
  // StopPunch also runs StopThrow, which clears isThrowing, so the flag is raised after it.
  StopPunch();
  isThrowing = true;
  throwCoroutine = StartCoroutine(ThrowRoutine(hand, target));
  return true;
}

bool BerserkModBehaviour::TryBackOffToThrow(float distance) {
  int hand = FindHeldArm(ItemKind::Throwable);
  if (Now() < nextThrowTime || hand < 0) return false;
  if (distance >= MinThrowDistance(HeldItem(hand))) {
    backOffUntil = -1;
    return false;
  }
  // The first call starts a limit of 4 seconds. When it passes, or movement is blocked, throwing
  // is put off by a full cooldown and the caller can go on.
  if (backOffUntil < 0) backOffUntil = Now() + 4;
  float away = AimPoint().x >= Position().x ? -1.0f : 1.0f;
  if (Now() > backOffUntil || MoveTowards(Position().x + away * 100, true)) {
    backOffUntil = -1;
    nextThrowTime = Now() + throwCooldown;
    return false;
  }
  return true;
}

bool BerserkModBehaviour::IsWaitingForBlast() const {
  if (!pendingGrenade || Now() >= pendingGrenadeUntil) return false;
  return (Flat(pendingGrenade->transform()->position()) - AimPoint()).magnitude() < pendingGrenadeRadius + 2;
}

void BerserkModBehaviour::StopThrow() {
  if (throwCoroutine) StopCoroutine(throwCoroutine);
  throwCoroutine = {};
  isThrowing = false;
}

engine::Routine BerserkModBehaviour::ThrowRoutine(int handIndex, engine::Ref<LivingBehaviour> aimed) {
  isThrowing = true;
  armsControlled = true;
  StopMoving();
  ClearStance();
  if (aimed) FaceTowards(aimed->transform()->position().x);
  LivingPart* upper = arms[static_cast<size_t>(handIndex - 1)].get();
  LivingPart* lower = arms[static_cast<size_t>(handIndex)].get();
  engine::Ref<HandBehaviour> hand = lower->thisHandBehaviour;
  float s = Side();
  // Asked again after each wait, because the target, the hand or the hold on the item may be gone
  // by then.
  auto ready = [&] { return aimed && hand && hand->grabbed && !IsBusy(); };
  for (float t = 0; t < 0.35f && ready(); t += engine::Time::fixedDeltaTime()) {
    float angle = LimbAngle(Flat(aimed->transform()->position()) - upper->rb->position());
    RotateLimb(upper, angle - s * 150, 0.3f);
    RotateLimb(lower, angle - s * 150, 0.3f);
    co_await engine::wait::FixedUpdate();
  }
  if (ready()) {
    engine::GameObject* item = hand->grabbed->gameObject();
    engine::Ref<engine::Rigidbody2D> grenade = BodyOfItem(item);
    if (Thing* thing = item->GetComponent<Thing>()) {
      liveGrenades[thing->GetInstanceID()] = Now() + 30;
      std::erase_if(liveGrenades, [](const auto& entry) { return entry.second <= Now(); });
      pendingGrenade = thing;
      pendingGrenadeRadius = BlastRadius(item);
      pendingGrenadeUntil = Now() + 5;
    }
    // The item is set off while still in hand; TryGrab then lets it go.
    hand->TryInteract();
    hand->TryGrab();
    engine::Vec2 landing = GrenadeLandingPoint(aimed.get());
    if (grenade) grenade->SetVelocity(ThrowVelocity(grenade.get(), landing));
    co_await engine::wait::NextFrame();
    // Computed again from the body's place one frame later, so the arc still ends at the same
    // landing point.
    if (grenade) grenade->SetVelocity(ThrowVelocity(grenade.get(), landing));
  }
  // Also reached when the swing broke off, so the arms are freed and the cooldown starts without a
  // throw too.
  for (auto& arm : arms)
    if (arm) arm->isControlled = false;
  isThrowing = false;
  throwCoroutine = {};
  nextThrowTime = Now() + throwCooldown;
}

engine::Vec2 BerserkModBehaviour::GrenadeLandingPoint(const LivingBehaviour* aimed) const {
  engine::Vec2 at = Flat(aimed->transform()->position());
  float y = at.y;
  const HumanoidBehaviour* body = aimed->livingPart ? aimed->livingPart->humanBeh.get() : nullptr;
  if (body)
    for (const auto& col : body->bodyParts)
      if (col) y = std::min(y, col->bounds().min().y);
  // Aims half a unit short, on the thrower's side: from 0 to a target at 10 the point is 9.5, at
  // the height of its lowest collider.
  float towards = Position().x >= at.x ? 1.0f : -1.0f;
  return {at.x + 0.5f * towards, y};
}

engine::Vec2 BerserkModBehaviour::ThrowVelocity(const engine::Rigidbody2D* body, engine::Vec2 point) const {
  engine::Vec2 from = body->position();
  float dx = point.x - from.x, dy = point.y - from.y;
  float dir = dx >= 0 ? 1.0f : -1.0f;
  float g = std::abs(engine::Physics2D::gravity.y * body->gravityScale());
  for (float degrees : {throwAngle, 55.0f, 70.0f}) {
    float a = degrees / kDegrees;
    // Comes from the flight parabola, where the squared speed is g times dx squared over d. For 10
    // units on level ground at 45 degrees and g 9.81, d is 10 and the speed about 9.9.
    float d = (std::abs(dx) * std::tan(a) - dy) * 2 * std::cos(a) * std::cos(a);
    // The point lies on or above the straight line at this angle, so no speed reaches it; the next
    // angle is tried.
    if (d <= 0) continue;
    float v = std::min(std::sqrt(std::abs(dx * dx * g) / d), 40.0f);
    return {dir * std::cos(a) * v, std::sin(a) * v};
  }
  return engine::Vec2{dir, 1}.normalized() * 15.0f;
}

}  // namespace game
