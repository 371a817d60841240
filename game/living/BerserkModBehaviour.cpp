/*
 * Runs one body's fighting mode. While the mode is on, Update refreshes the target on a timer,
 * then picks one course for the frame: shoot, punch, throw, fetch a weapon or wander; FixedUpdate
 * carries out aiming and braking. Target changes go through SetTarget, which resets the state tied
 * to the old target, and Disengage undoes what the mode holds on the body. Enabled components
 * share a static list, through which team changes switch collisions between teammates.
 */
#include "game/living/LivingBehaviour.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/FightingMath.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Thing.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HeldWeapon.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/HumanoidEmoteController.h"
#include "game/living/LivingPart.h"

namespace game {

using fighting::Now;

namespace {

float RandomIn(const BerserkModBehaviour::Range& range) { return engine::Random::Range(range[0], range[1]); }

// Follows the living part to its body and gives null if a link on the way is missing, so callers
// test only the result.
HumanoidBehaviour* BodyOf(const LivingBehaviour* living) {
  if (!living || !living->livingPart) return nullptr;
  return living->livingPart->humanBeh.get();
}

BerserkModBehaviour* ModeOf(const HumanoidBehaviour* body) {
  return body ? body->berserkModBehaviour.get() : nullptr;
}

void IgnorePair(engine::Collider2D* a, engine::Collider2D* b, bool ignore) {
  if (a && b && a != b) engine::Physics2D::IgnoreCollision(a, b, ignore);
}
}  // namespace

void BerserkModBehaviour::Reflect(engine::ComponentType& t) { t.Op("GoBerserk", &BerserkModBehaviour::GoBerserk); }

void BerserkModBehaviour::OnEnable() {
  // Enabling twice must not add a second entry, since the team loops walk this list.
  if (std::find(instances.begin(), instances.end(), this) == instances.end()) instances.push_back(this);
}

void BerserkModBehaviour::OnDisable() {
  std::erase(instances, this);
  // Has to come before isPunching is cleared below, because ReleaseArms stops a punch only while
  // that flag is set.
  ReleaseArms();
  SetArmsCollisionWith(nullptr);
  // This clears hasArmDamageControl, so if the mode is still on when the component is enabled
  // again, Update takes over the multipliers afresh.
  ReleaseArmsDamageControl();
  RestorePassedBodies(true);
  // The component's routines stop with it.
  punchCoroutine = {};
  throwCoroutine = {};
  isPunching = false;
  isThrowing = false;
}

// ---- Switching and teams ----

void BerserkModBehaviour::GoBerserk() {
  LivingBehaviour* main = humanoidBehaviour ? humanoidBehaviour->mainLivingBehaviour.get() : nullptr;
  // A dead body cannot toggle the mode in either direction; Update switches it off by itself after
  // a death.
  if (main && main->isDead) return;
  // Makes the next Update search for a target at once instead of waiting out the old interval.
  nextSearchTime = 0;
  isBerserkModeActivated = !isBerserkModeActivated;
  if (isBerserkModeActivated) InitializeCombatRhythm();
  else Disengage();
}

// Rolls this fighter's own rhythm once, so that a crowd doesn't punch in step. Update calls it
// too, because the mode flag is public and can be set without GoBerserk.
void BerserkModBehaviour::InitializeCombatRhythm() {
  if (combatRhythmInitialized) return;
  combatRhythmInitialized = true;
  meleeTempo = engine::Random::Range(0.8f, 1.25f);
  punchArmPair = engine::Random::RangeInclusive(0, 1);
  // The first punch waits a random time scaled by the tempo: a roll of 0.5 with tempo 1.2 gives
  // 0.6 seconds.
  nextPunchTime = Now() + engine::Random::Range(0.2f, 0.85f) * meleeTempo;
}

// Leaves isBerserkModeActivated to the caller: GoBerserk and the death branch of Update both
// change it before calling.
void BerserkModBehaviour::Disengage() {
  ReleaseArms();
  ReleaseArmsDamageControl();
  StopMoving();
  ClearStance();
  SetTarget(nullptr);
  RestorePassedBodies(true);
  wantedWeapon = nullptr;
  // SetTarget returns early when there was no target to drop, so flags that it would reset are
  // cleared here as well.
  isRetreating = false;
  isWanderWalking = false;
  isInMeleeRange = false;
  reachDeadline = -1;
  nextWeaponSearchTime = 0;
}

void BerserkModBehaviour::SetTeam(BerserkTeams team) {
  if (team == currentTeam) return;
  // Collisions with the old team must be restored before currentTeam changes, because teammates
  // are found by comparing it. With None on either side, the matching call does nothing.
  SetTeammatesCollision(false);
  currentTeam = team;
  SetTeammatesCollision(true);
}

void BerserkModBehaviour::SetTeammatesCollision(bool ignore) {
  if (currentTeam == BerserkTeams::None) return;
  for (BerserkModBehaviour* other : instances) {
    if (!IsTeammate(other)) continue;
    // Done both ways because the two sides are handled differently: the source offers its four
    // collider lists, while the target answers with DisableCollision plus its own clothes and
    // weapons.
    IgnoreCollision(this, other, ignore);
    IgnoreCollision(other, this, ignore);
  }
}

void BerserkModBehaviour::SetTeammatesCollision(engine::Collider2D* col, bool ignore) {
  if (currentTeam == BerserkTeams::None || engine::IsNull(col)) return;
  for (BerserkModBehaviour* other : instances)
    if (IsTeammate(other)) other->IgnoreCollisionWith(col, ignore);
}

void BerserkModBehaviour::IgnoreCollision(BerserkModBehaviour* source, BerserkModBehaviour* target, bool ignore) {
  HumanoidBehaviour* body = source->humanoidBehaviour.get();
  if (!body) return;
  for (const auto* list : {&body->bodyParts, &body->modColliders, &body->wearedClothesColliders,
                           &body->grabbedWeaponColliders})
    for (const auto& col : *list)
      if (col) target->IgnoreCollisionWith(col.get(), ignore);
}

void BerserkModBehaviour::IgnoreCollisionWith(engine::Collider2D* col, bool ignore) {
  HumanoidBehaviour* body = humanoidBehaviour.get();
  if (!body) return;
  body->DisableCollision(col, ignore);
  for (const auto* list : {&body->wearedClothesColliders, &body->grabbedWeaponColliders})
    for (const auto& own : *list) IgnorePair(col, own.get(), ignore);
}

// ---- Ownership ----

HumanoidBehaviour* BerserkModBehaviour::GetOwner(engine::Transform* part) {
  if (engine::IsNull(part)) return nullptr;
  engine::GameObject* object = part->gameObject();
  // A HeldWeapon found here settles the answer: without a grabbing hand the result is null, and
  // the later cases are not tried.
  if (auto* weapon = object->GetComponentInParent<HeldWeapon>(true))
    return weapon->grabbingHand ? weapon->grabbingHand->hB.get() : nullptr;
  if (auto* thing = object->GetComponent<Thing>()) {
    // If several hands hold the item, the first one set in the list names the owner.
    for (const auto& hand : thing->hands)
      if (hand) return hand->hB.get();
    return nullptr;
  }
  auto* physical = object->GetComponent<PhysicalBehaviour>();
  if (!physical) return nullptr;
  // A physical object with no living of its own may be a worn cloth; the search then moves to the
  // part wearing it, which can be null and is checked again below.
  if (!physical->living) {
    auto* cloth = object->GetComponent<ClothBehaviour>();
    if (cloth && cloth->isWeared) physical = cloth->wearedPhysicalBehaviour.get();
  }
  if (!physical) return nullptr;
  return BodyOf(physical->living.get());
}

BerserkModBehaviour::BerserkTeams BerserkModBehaviour::GetTeam(engine::Transform* part) {
  BerserkModBehaviour* mode = ModeOf(GetOwner(part));
  return mode ? mode->currentTeam : BerserkTeams::None;
}

// ---- Queries ----

bool BerserkModBehaviour::IsTeammate(const BerserkModBehaviour* other) const {
  // Two bodies with team None also pass this test, so callers have to rule out None first.
  return other && other != this && other->currentTeam == currentTeam;
}

// Everyone is an enemy except a body on the same real team: Red against Red is false, None against
// None is true. A teamless fighter's own body passes too, so FindClosestEnemy skips it separately.
bool BerserkModBehaviour::IsEnemy(const HumanoidBehaviour* humanoid) const {
  const BerserkModBehaviour* other = ModeOf(humanoid);
  return currentTeam == BerserkTeams::None || !other || other->currentTeam != currentTeam;
}

// A body also counts as defeated when its main part lives but no other living part does. If no
// body can be found for a live main part, it is not defeated.
bool BerserkModBehaviour::IsDefeated(const LivingBehaviour* main) {
  if (engine::IsNull(main) || main->isDead) return true;
  const HumanoidBehaviour* body = BodyOf(main);
  if (!body) return false;
  for (const auto& part : body->bodyPartsBeh) {
    if (!part) continue;
    const LivingBehaviour* living = part->GetComponent<LivingBehaviour>();
    if (living && living != main && !living->isDead) return false;
  }
  return true;
}

bool BerserkModBehaviour::IsBusy() const {
  const HumanoidBehaviour* body = humanoidBehaviour.get();
  if (!body) return false;
  if (body->mainLivingPart && body->mainLivingPart->isKnockout) return true;
  int32_t pose = body->currentAnimationID;
  // Stops a negative pose id from matching a shock pose id that is itself negative.
  if (pose < 0) return false;
  auto contains = [pose](const std::vector<int32_t>& ids) {
    return std::find(ids.begin(), ids.end(), pose) != ids.end();
  };
  return contains(involuntaryAnimationIDs) || pose == body->electrickShockAnimationID ||
         contains(body->agonyAnimationIDs);
}

bool BerserkModBehaviour::HasAnimation(int32_t id) const {
  return humanoidBehaviour && id >= 0 && id < static_cast<int32_t>(humanoidBehaviour->animations.size());
}

// The arm must be alive, active and still hinged to another body, so one whose joint is gone or
// disabled can't be used to strike.
bool BerserkModBehaviour::IsUsableArm(const LivingPart* part) const {
  if (engine::IsNull(part) || !part->rb || !part->po || !part->po->living) return false;
  if (part->po->living->isDead || !part->gameObject()->activeInHierarchy()) return false;
  const engine::HingeJoint2D* joint = part->connectedJoint.get();
  return joint && joint->enabled() && joint->connectedBody();
}

bool BerserkModBehaviour::CanPunch(int pair) const {
  if (pair < 0 || pair > 1) return false;
  // Pair 1 uses arms 2 and 3; a pair can punch only if both its upper and lower arm are usable.
  return IsUsableArm(arms[static_cast<size_t>(pair * 2)].get()) &&
         IsUsableArm(arms[static_cast<size_t>(pair * 2 + 1)].get());
}

// Gives degrees with 0 pointing straight down and positive towards +x: (0, -1) gives 0, (1, 0)
// gives 90 and (-1, 0) gives -90.
float BerserkModBehaviour::LimbAngle(float dx, float dy) {
  return std::atan2(dx, -dy) * 180.0f / static_cast<float>(M_PI);
}

void BerserkModBehaviour::RotateLimb(LivingPart* part, float angle, float speed) {
  if (engine::IsNull(part) || !part->rb) return;
  part->isControlled = true;
  // Tells ReleaseArms that there is an arm to hand back.
  armsControlled = true;
  // Wraps the difference to the shorter way round. From 350 to 10 degrees, -340 becomes 20; from
  // 10 to 350, 340 becomes -20. Speed is the share of that difference covered per call, so 0.25
  // turns 5 of the 20 degrees.
  float delta = std::fmod(angle - part->rb->rotation(), 360.0f);
  if (delta < 0) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  part->rb->MoveRotation(part->rb->rotation() + std::clamp(speed, 0.0f, 1.0f) * delta);
}

void BerserkModBehaviour::ReleaseArms() {
  if (isPunching) StopPunch();
  isAiming = false;
  lastAimError = kLargest;
  // Punch and aim state are reset even if no arm was controlled; past this point the work is
  // needed only once, so calling this every frame while busy is cheap.
  if (!armsControlled) return;
  armsControlled = false;
  for (auto& arm : arms)
    if (arm) arm->isControlled = false;
}

// ---- Targets ----

void BerserkModBehaviour::SetTarget(LivingBehaviour* newTarget) {
  // Choosing the same target again must not interrupt a punch or restart the timers.
  if (newTarget == target.get()) return;
  StopPunch();
  target = newTarget;
  SetArmsCollisionWith(newTarget ? BodyOf(newTarget) : nullptr);
  isInShootingStance = false;
  targetReleaseTime = -1;
  isInMeleeRange = false;
  meleeBrakeUntil = 0;
  // Taking the later time means that switching targets can't shorten a wait already running: with
  // 1 second left and a new roll of 0.5, the wait stays 1 second.
  if (newTarget) nextPunchTime = std::max(nextPunchTime, Now() + engine::Random::Range(0.2f, 0.85f) * meleeTempo);
  hasLineOfSight = false;
  lastAimError = kLargest;
  nextLineOfSightCheck = 0;
  isRetreating = false;
  aimStallSince = -1;
  aimStallHandled = false;
  ResetProgress();
}

void BerserkModBehaviour::GiveUpTarget() {
  // Must read the target before SetTarget clears it; the ignore time then keeps the next searches
  // from picking it again.
  Ignore(target.get(), ignoreTargetDuration);
  SetTarget(nullptr);
  StopMoving();
}

void BerserkModBehaviour::Ignore(const engine::Object* obj, float duration) {
  if (!engine::IsNull(obj)) ignoredUntil[obj->GetInstanceID()] = Now() + duration;
}

bool BerserkModBehaviour::IsIgnored(const engine::Object* obj) const {
  if (engine::IsNull(obj)) return false;
  auto it = ignoredUntil.find(obj->GetInstanceID());
  // An expired entry no longer counts, even before UpdateTarget prunes it.
  return it != ignoredUntil.end() && Now() < it->second;
}

LivingBehaviour* BerserkModBehaviour::FindClosestEnemy(float& distance) {
  distance = kLargest;
  LivingBehaviour* best = nullptr;
  searchedHumanoids.clear();
  for (engine::Collider2D* col : engine::Physics2D::OverlapCircleAll(Position(), patrolRadius)) {
    auto* living = col->GetComponent<LivingBehaviour>();
    HumanoidBehaviour* body = BodyOf(living);
    // One body can return many colliders; the set lets each body be judged once per search.
    if (!body || body == humanoidBehaviour.get() || !searchedHumanoids.insert(body).second) continue;
    LivingBehaviour* main = body->mainLivingBehaviour.get();
    if (IsDefeated(main) || IsIgnored(main) || !IsEnemy(body)) continue;
    // Measured to the main part although any part may have touched the circle, so the result can
    // exceed patrolRadius.
    float d = DistanceTo(main);
    if (d < distance) {
      distance = d;
      best = main;
    }
  }
  return best;
}

void BerserkModBehaviour::UpdateTarget() {
  std::erase_if(ignoredUntil, [](const auto& entry) { return entry.second <= Now(); });
  RestorePassedBodies(false);
  if (target) {
    // A target that lost its body or joined this team is dropped at once, without the delay a
    // defeated one gets.
    if (!BodyOf(target.get()) || !IsEnemy(BodyOf(target.get()))) {
      SetTarget(nullptr);
    } else if (IsDefeated(target.get())) {
      // A negative release time means the countdown hasn't begun, so the delay and the victory
      // emote are rolled once per defeated target. With a delay of 0 the target is dropped in the
      // same call.
      if (targetReleaseTime < 0) {
        targetReleaseTime = Now() + RandomIn(nextTargetDelay);
        PlayEmote(humanoidBehaviour.get(), smugEmoteIDs, victoryEmoteChance);
      }
      if (Now() < targetReleaseTime) return;
      SetTarget(nullptr);
    }
  }
  float candidateDistance = kLargest;
  LivingBehaviour* candidate = FindClosestEnemy(candidateDistance);
  if (!target) {
    SetTarget(candidate);
    return;
  }
  if (!candidate || candidate == target.get()) return;
  if (!HasGun()) {
    // Someone already within striking distance takes over from a target further off.
    float enter = PunchReach() * meleeEnterRatio;
    // With a reach of 1 and a ratio of 1.3, a candidate at 1.2 replaces a target at 1.5. If the
    // target is also within 1.3 it stays, which prevents switching back and forth between two
    // close enemies.
    if (MeleeGap(candidate, false) <= enter && enter < MeleeGap(target.get(), IsDown(target.get()))) {
      SetTarget(candidate);
      return;
    }
  }
  float d = DistanceTo(target.get());
  // The margin keeps the target steady: at distance 5 and ratio 0.6 a candidate must be nearer
  // than 3. A target beyond 1.5 patrol radii gives way to whichever candidate was found.
  if (candidateDistance < d * retargetDistanceRatio || d > patrolRadius * 1.5f) SetTarget(candidate);
}

// ---- Frame decisions ----

void BerserkModBehaviour::Update() {
  if (!isBerserkModeActivated) return;
  LivingBehaviour* main = humanoidBehaviour ? humanoidBehaviour->mainLivingBehaviour.get() : nullptr;
  if (main && main->isDead) {
    isBerserkModeActivated = false;
    Disengage();
    return;
  }
  if (engine::Time::timeScale() == 0.0f) return;
  InitializeCombatRhythm();
  // Taken only once per activation, since a second take would save the replaced values as the
  // originals.
  if (!hasArmDamageControl) TakeArmsDamageControl();
  // Comes before the busy check, so the target stays current even while the body is knocked out or
  // falling.
  if (Now() >= nextSearchTime) {
    nextSearchTime = Now() + targetSearchInterval;
    UpdateTarget();
  }
  if (IsBusy()) {
    ReleaseArms();
    return;
  }
  AlignHeldGrips();
  // Showing off a weapon takes precedence over an existing target until its time runs out.
  if (Now() < showOffUntil) {
    ShowOffWeapon();
    return;
  }
  if (target) {
    DecideWithTarget();
    return;
  }
  StopAiming();
  if (!TryFetchWeapon(kLargest)) Wander();
}

// The order sets the priorities: a gun comes first, a running punch is finished before throwing or
// fetching is considered, and waiting for a blast holds back both fetching and melee.
void BerserkModBehaviour::DecideWithTarget() {
  isWanderWalking = false;
  float distance = DistanceTo(target.get());
  if (HasGun()) {
    RangedBehaviour(distance);
    return;
  }
  StopAiming();
  if (isPunching) {
    MeleeBehaviour(distance);
    return;
  }
  if (PunchReach() > 0) {
    if (TryThrow(distance) || TryBackOffToThrow(distance)) return;
    if (IsWaitingForBlast()) {
      StopMoving();
      FaceTowards(AimPoint().x);
      return;
    }
    // Near an enemy only a much closer weapon is worth the detour: at distance 1.6 the limit is
    // 0.8, while at distance 6 it is the full 6.
    if (TryFetchWeapon(distance <= distanceToMeleeAttack ? distance * 0.5f : distance)) return;
    MeleeBehaviour(distance);
    return;
  }
  if (!TryFetchWeapon(kLargest)) Wander();
}

void BerserkModBehaviour::FixedUpdate() {
  if (!isBerserkModeActivated) return;
  if (isAiming && target) Aim();
  if (isInMeleeRange && !isPunching && target && Now() < meleeBrakeUntil) BrakeMeleeApproach();
}

HandBehaviour* BerserkModBehaviour::HandOf(int armIndex) const {
  if (armIndex < 0 || armIndex >= static_cast<int>(arms.size())) return nullptr;
  const LivingPart* arm = arms[static_cast<size_t>(armIndex)].get();
  return arm ? arm->thisHandBehaviour.get() : nullptr;
}

engine::GameObject* BerserkModBehaviour::HeldItem(int armIndex) const {
  HandBehaviour* hand = HandOf(armIndex);
  return hand && hand->grabbed ? hand->grabbed->gameObject() : nullptr;
}

// ---- Emotes ----

void BerserkModBehaviour::PlayEmote(HumanoidBehaviour* who, const std::vector<int32_t>& emoteIDs, float chance) {
  // Written as a strict comparison so that a chance of 0 never plays an emote, even on a roll of
  // exactly 0.
  if (emoteIDs.empty() || !(engine::Random::value() < chance)) return;
  if (engine::IsNull(who)) return;
  HumanoidEmoteController* face = who->emoteController.get();
  LivingBehaviour* main = who->mainLivingBehaviour.get();
  if (!face || !main || main->isDead || face->currentEmoteID >= 0) return;
  // The map is shared by all fighters, so several attackers hitting one victim can't restart
  // emotes on its face.
  auto next = nextEmoteTime.find(face->GetInstanceID());
  if (next != nextEmoteTime.end() && Now() < next->second) return;
  int32_t id = emoteIDs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(emoteIDs.size())))];
  if (id < 0 || id >= static_cast<int32_t>(face->emotes.size())) return;
  float duration = RandomIn(emoteDuration);
  std::erase_if(nextEmoteTime, [](const auto& entry) { return entry.second <= Now(); });
  // The pause counts from the end of the emote: 2 seconds shown plus a cooldown of 3 blocks the
  // face for 5 seconds.
  nextEmoteTime[face->GetInstanceID()] = Now() + duration + RandomIn(emoteCooldown);
  face->SetEmote(id);
  if (gameObject()->activeInHierarchy()) StartCoroutine(StopEmoteLater(face, id, duration));
}

void BerserkModBehaviour::PlayHitEmotes(HumanoidBehaviour* victim) {
  if (engine::IsNull(victim)) return;
  LivingBehaviour* main = victim->mainLivingBehaviour.get();
  // The maxHealth test prevents a division by zero; such a victim gets the ordinary hit reaction.
  if (main && main->maxHealth > 0 && main->health / main->maxHealth < lowHealthThreshold)
    PlayEmote(victim, lowHealthEmoteIDs, lowHealthEmoteChance);
  else
    PlayEmote(victim, hitReactionEmoteIDs, hitReactionEmoteChance);
  PlayEmote(humanoidBehaviour.get(), smugEmoteIDs, punchLandedEmoteChance);
}

engine::Routine BerserkModBehaviour::StopEmoteLater(engine::Ref<HumanoidEmoteController> controller, int32_t id,
                                                    float seconds) {
  co_await engine::wait::Seconds(seconds);
  // The face may be gone after the wait, or may show another emote by then, which must not be cut
  // short.
  if (controller && controller->currentEmoteID == id) controller->StopCurrentEmote(false);
}

// ---- Arm damage control ----

void BerserkModBehaviour::TakeArmsDamageControl() {
  // Starts with one entry per arm, so indices match the arms array even where an arm is missing.
  originalArmDamageMultipliers.assign(arms.size(), 1.0f);
  hasArmDamageControl = true;
  for (size_t i = 0; i < arms.size(); ++i) {
    PhysicalBehaviour* physical = arms[i] ? arms[i]->po.get() : nullptr;
    if (!physical) continue;
    originalArmDamageMultipliers[i] = physical->physicalDamageMultiplier;
    physical->physicalDamageMultiplier = 1.0f;
  }
}

void BerserkModBehaviour::ReleaseArmsDamageControl() {
  // Runs ahead of the guard, so heavy weapons are restored even when no multipliers are held.
  RestoreDroppedHeavyWeapons(true);
  if (!hasArmDamageControl) return;
  for (size_t i = 0; i < arms.size(); ++i)
    if (arms[i] && arms[i]->po) arms[i]->po->physicalDamageMultiplier = originalArmDamageMultipliers[i];
  originalArmDamageMultipliers.clear();
  hasArmDamageControl = false;
}

// ---- Derived values ----

engine::Vec2 BerserkModBehaviour::Position() const {
  engine::Vec3 p = transform()->position();
  return {p.x, p.y};
}

float BerserkModBehaviour::Side() const {
  const LivingPart* main = humanoidBehaviour ? humanoidBehaviour->mainLivingPart.get() : nullptr;
  // Without a main part the side falls back to -1.
  return main && main->transform()->lossyScale().x > 0 ? 1.0f : -1.0f;
}

engine::Vec2 BerserkModBehaviour::AimPoint() const {
  const LivingPart* part = target ? target->livingPart.get() : nullptr;
  // With nothing to aim at, the body's own position serves as a neutral point.
  if (!part) return Position();
  engine::Vec3 p = part->transform()->position();
  return {p.x, p.y};
}

float BerserkModBehaviour::DistanceTo(const LivingBehaviour* living) const {
  // The largest value makes a missing body lose every nearest-distance comparison.
  if (engine::IsNull(living)) return kLargest;
  engine::Vec3 p = living->transform()->position();
  engine::Vec2 own = Position();
  return std::hypot(p.x - own.x, p.y - own.y);
}

}  // namespace game
