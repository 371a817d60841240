#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class HandBehaviour;
class HeldWeapon;
class HumanoidBehaviour;
class HumanoidEmoteController;
class LivingBehaviour;
class LivingPart;
class Thing;

// The fighting mode of one humanoid body: with the mode on the body picks the nearest enemy
// and fights it by itself. Bodies in the same coloured team never touch and never fight.
class BerserkModBehaviour : public engine::Behaviour {
 public:
  enum class BerserkTeams : int32_t { None = 0, Red = 1, Blue = 2, Green = 3, Yellow = 4 };
  enum class ArmPhase : int32_t { WindUp = 0, Strike = 1, Recover = 2 };
  enum class ItemKind : int32_t { None = 0, Gun = 1, Melee = 2, Throwable = 3 };

  using Range = std::array<float, 2>;
  using IntRange = std::array<int32_t, 2>;
  static constexpr float kLargest = std::numeric_limits<float>::max();

  // Every frame of every body asks first, and most bodies never fight: it lies among the
  // first lines of the component, which a crowd's walk fetches ahead of each call.
  bool isBerserkModeActivated = false;
  engine::Ref<HumanoidBehaviour> humanoidBehaviour;
  // Upper and lower arm of pair 0, then of pair 1; the lower arms carry the hands.
  std::array<engine::Ref<LivingPart>, 4> arms;
  float upperArmForce = 10;
  float lowerArmForce = 15;
  float weaponAimingForce = 25;
  Range weaponAimingOffset{0, 0};
  Range shootingDelay{0, 0};
  float maxAimError = 10;
  float reactionTime = 0.35f;
  IntRange shotsPerBurst{2, 5};
  Range burstPause{0.4f, 0.9f};
  float kickCooldownTime = 1;
  float punchWindUpTime = 0.12f;
  float punchStrikeTime = 0.2f;
  float punchWindUpAngle = 45;
  float punchElbowBend = 80;
  float punchRecoverTime = 0.15f;
  float maxPunchSpeed = 16;
  IntRange punchComboLength{2, 4};
  float punchKnockback = 1.5f;
  float backstepChance = 0.35f;
  float punchComboDelay = 0.05f;
  float headPunchChance = 0.4f;
  float punchReachRatio = 0.9f;
  float meleeEnterRatio = 1.3f;
  float meleeExitRatio = 1.8f;
  float meleeStallTime = 3;
  float guardDistanceRatio = 2.5f;
  float guardUpperArmAngle = 60;
  float guardLowerArmAngle = 60;
  float patrolRadius = 10;
  float targetSearchInterval = 0.25f;
  float retargetDistanceRatio = 0.6f;
  Range nextTargetDelay{0, 0};
  float distanceToMeleeAttack = 2;
  float distanceToRangedAttack = 10;
  float distanceToRun = 18;
  int32_t runAnimationID = 19;
  int32_t tactisalSitAnimationID = 10;
  int32_t chanceToTacticalSit = 30;
  std::vector<int32_t> tacticalAimAnimationIDs{14, 15};
  float retreatDistanceRatio = 0.3f;
  float retreatTime = 1.2f;
  float retreatCooldown = 4;
  float stuckCheckInterval = 2;
  float minimumMoveDistance = 0.5f;
  float ignoreTargetDuration = 5;
  float turnDeadZone = 1;
  Range wanderWalkTime{1.5f, 4};
  Range wanderIdleTime{1, 3};
  float weaponSearchRadius = 30;
  float weaponPickupTimeout = 3;
  float gunUpgradeRadius = 8;
  float punchDamageMultiplier = 5;
  Range punchDamage{8, 14};
  Range punchWoundRadius{2, 6};
  float punchCriticalFromDamage = 0.5f;
  Range punchCriticalRadius{2, 4};
  Range meleeWeaponDamage{14, 24};
  float heavyWeaponMass = 4;
  float throwMinDistance = 5;
  float throwMaxDistance = 22;
  float throwCooldown = 3;
  float throwAngle = 40;
  std::vector<int32_t> hitReactionEmoteIDs{1, 2, 7};
  float hitReactionEmoteChance = 0.2f;
  std::vector<int32_t> lowHealthEmoteIDs{4};
  float lowHealthEmoteChance = 0.4f;
  float lowHealthThreshold = 0.35f;
  std::vector<int32_t> smugEmoteIDs{5};
  float punchLandedEmoteChance = 0.08f;
  float victoryEmoteChance = 0.6f;
  Range emoteDuration{1.5f, 3};
  Range emoteCooldown{2, 4};
  BerserkTeams currentTeam = BerserkTeams::None;

  // Every enabled component.
  static inline std::vector<BerserkModBehaviour*> instances;
  // Thrown items, by instance id, with the game time until which they count as live
  // grenades: nobody fetches them meanwhile.
  static inline std::map<engine::InstanceId, float> liveGrenades;
  // Per face (by instance id), the game time before which no fighting emote starts on it.
  static inline std::map<engine::InstanceId, float> nextEmoteTime;
  // Poses during which a body cannot fight (falling and getting up).
  static inline const std::vector<int32_t> involuntaryAnimationIDs{3, 4, 5, 6};

  // What the fighting mode needs to know of an item that items/weapons defines: the
  // grenades and bombs it throws and the baton it swings. Filled by the weapons subsystem.
  struct WeaponTraits {
    bool isGrenade = false;  // flashbang, impulse, nail or particle grenade
    bool isBomb = false;
    bool isStunBaton = false;
    float blastRadius = 5;
  };
  using WeaponTraitsReader = WeaponTraits (*)(const engine::GameObject& item);
  static inline WeaponTraitsReader readWeaponTraits = nullptr;

  static void Reflect(engine::ComponentType& t);
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

  // Switching and teams
  void GoBerserk();
  void SetTeam(BerserkTeams team);
  // Every teammate's body ignores (or meets again) one collider: a newly held item or worn cloth.
  void SetTeammatesCollision(engine::Collider2D* col, bool ignore);

  // The body owning a body part, a held item or a worn cloth, and that body's team.
  static HumanoidBehaviour* GetOwner(engine::Transform* part);
  static BerserkTeams GetTeam(engine::Transform* part);

  // Queries shared by the kinds of fighting
  bool IsTeammate(const BerserkModBehaviour* other) const;
  bool IsEnemy(const HumanoidBehaviour* humanoid) const;
  static bool IsDefeated(const LivingBehaviour* main);
  bool IsBusy() const;
  bool HasAnimation(int32_t id) const;
  bool IsUsableArm(const LivingPart* part) const;
  bool CanPunch(int pair) const;
  static float LimbAngle(float dx, float dy);
  static float LimbAngle(engine::Vec2 d) { return LimbAngle(d.x, d.y); }
  void RotateLimb(LivingPart* part, float angle, float speed);
  void ReleaseArms();
  bool ArmsControlled() const { return armsControlled; }

  // Targets
  LivingBehaviour* Target() const { return target.get(); }
  void SetTarget(LivingBehaviour* newTarget);
  void GiveUpTarget();
  void Ignore(const engine::Object* obj, float duration);
  bool IsIgnored(const engine::Object* obj) const;
  // The nearest enemy's main part within the patrol radius, or none; its distance in `distance`.
  LivingBehaviour* FindClosestEnemy(float& distance);
  void UpdateTarget();

  // Emotes on the own or a victim's face, with this fighter's timings
  void PlayEmote(HumanoidBehaviour* who, const std::vector<int32_t>& emoteIDs, float chance);
  void PlayHitEmotes(HumanoidBehaviour* victim);

  // While the mode runs the arms hit with plain strength except when they strike.
  void TakeArmsDamageControl();
  void ReleaseArmsDamageControl();

  engine::Vec2 Position() const;
  float Side() const;
  engine::Vec2 AimPoint() const;
  float DistanceTo(const LivingBehaviour* living) const;

  // Melee
  engine::Vec2 ArmShoulder(int pair) const;
  engine::Vec2 Shoulder() const;
  float HeldMeleeLength(int pair);
  static bool IsStabWeapon(const engine::GameObject* item);
  float ArmReach(int pair);
  float PunchReach();
  static engine::Vec2 PunchAimPoint(const engine::Transform* part, engine::Vec2 shoulder);
  float MeleeGap(const LivingBehaviour* living, bool horizontal);
  bool IsDown(const LivingBehaviour* living);
  bool IsPunching() const { return isPunching; }
  bool InMeleeRange() const { return isInMeleeRange; }
  void StopPunch();
  void SetArmsCollisionWith(HumanoidBehaviour* enemy);
  void IgnoreArmsCollision(HumanoidBehaviour* enemy, bool ignore);

  // Firearms
  HeldWeapon* GetGun(const LivingPart* arm) const;
  bool HasGun() const;
  static engine::Vec2 FireDirection(const HeldWeapon* gun);
  static engine::Vec2 Muzzle(const HeldWeapon* gun);
  bool HasWeaponLineOfSight(const HeldWeapon* gun) const;
  bool HasLineOfSight() const;
  void ClearStance();
  void StopAiming();
  bool IsAiming() const { return isAiming; }
  bool IsRetreating() const { return isRetreating; }

  // Items
  static ItemKind GetItemKind(const engine::GameObject* item);
  static float BlastRadius(const engine::GameObject* item);
  int FindHeldArm(ItemKind kind) const;
  int GetFreeHandIndex() const;
  bool IsAvailableWeapon(const Thing* thing) const;
  Thing* FindWeapon(float radius, bool gunsOnly);
  bool TryFetchWeapon(float maxDistance);
  Thing* WantedWeapon() const { return wantedWeapon.get(); }
  bool TryThrow(float distance);
  bool TryBackOffToThrow(float distance);
  bool IsWaitingForBlast() const;
  void StopThrow();
  bool IsThrowing() const { return isThrowing; }
  engine::Vec2 GrenadeLandingPoint(const LivingBehaviour* aimed) const;
  engine::Vec2 ThrowVelocity(const engine::Rigidbody2D* body, engine::Vec2 point) const;

  // Movement
  void ResetProgress();
  bool IsMoving() const;
  void StopMoving();
  bool MoveTowards(float x, bool run);
  void FaceTowards(float x);
  bool HasGroundAhead(float direction) const;
  bool PassThroughBodiesAhead(float direction);
  void RestorePassedBodies(bool all);
  void Wander();
  bool IsWanderWalking() const { return isWanderWalking; }

 private:
  void Disengage();
  void InitializeCombatRhythm();
  void SetTeammatesCollision(bool ignore);
  static void IgnoreCollision(BerserkModBehaviour* source, BerserkModBehaviour* target, bool ignore);
  void IgnoreCollisionWith(engine::Collider2D* col, bool ignore);
  engine::Routine StopEmoteLater(engine::Ref<HumanoidEmoteController> controller, int32_t id, float seconds);
  void DecideWithTarget();
  HandBehaviour* HandOf(int armIndex) const;
  engine::GameObject* HeldItem(int armIndex) const;

  // Melee
  bool IsPunchTarget(const engine::Collider2D* col, const HumanoidBehaviour* body) const;
  void UpdateMeleeRange(float gap, float reach);
  void MeleeBehaviour(float distance);
  void HoldGuard(int pair, float speed);
  void BrakeMeleeApproach();
  engine::Routine PunchCombo();
  float NextMeleePause() const;
  engine::Routine Punch(int pair, engine::Ref<LivingBehaviour> punched);
  engine::Transform* PickPunchTarget(const LivingBehaviour* punched, int pair, bool allowHead);
  engine::Routine DriveArm(int pair, engine::Ref<engine::Transform> aimPart, ArmPhase phase, float duration);
  float StrikeDuration(const LivingPart* upper, const LivingPart* lower, float angle) const;
  static void ApplyPunchImpulse(engine::Rigidbody2D* body, engine::Vec2 dir, float force, float maxSpeed);
  void StepIn(float targetX, float distance);
  void BoostFist(LivingPart* upper, LivingPart* lower);
  void RestoreFist();
  bool TryLandPunch(LivingPart* fist, engine::Transform* aimPart);
  void HitPart(LivingBehaviour* victim, const engine::ColliderDistance2D& contact, const LivingPart* fist,
               bool weaponHit);
  void PullOutBlade(LivingPart* lower);
  bool IsTargetedBy(const HumanoidBehaviour* other) const;

  // Firearms
  void RangedBehaviour(float distance);
  bool ContinueRetreat();
  void AimAndFire();
  float AllowedAimError();
  void TakeShootingStance();
  bool IsStanceAnimation(int32_t id) const;
  bool Fire(float allowed);
  void Aim();

  // Items
  void AbandonWeapon();
  void ShowOffWeapon();
  void ReachForWeapon(int handIndex, engine::Vec2 w);
  void AlignHeldGrips();
  void AlignGrip(LivingPart* arm, engine::Vec2 itemDirection, float gripAngle);
  void LightenHeavyWeapon(HandBehaviour* hand);
  void RestoreDroppedHeavyWeapons(bool all);
  float MinThrowDistance(const engine::GameObject* item) const;
  engine::Routine ThrowRoutine(int handIndex, engine::Ref<LivingBehaviour> aimed);

  // Movement
  engine::Bounds GetBodyBounds() const;
  void SetBodyCollision(HumanoidBehaviour* other, bool ignore);

  engine::Ref<LivingBehaviour> target;
  float targetReleaseTime = -1;
  // Given-up targets and abandoned weapons, by instance id, with the game time until which
  // they are ignored; passed times are pruned at each target search.
  std::map<engine::InstanceId, float> ignoredUntil;
  std::set<const HumanoidBehaviour*> searchedHumanoids;
  float nextSearchTime = 0;
  engine::Vec2 progressPosition;
  float lastProgressTime = 0;
  float flipLockedUntil = 0;
  bool isWanderWalking = false;
  float wanderStateEndTime = 0;
  float wanderDirection = 1;
  bool isAiming = false;
  bool isInShootingStance = false;
  float aimingOffset = 0;
  float lastAimError = kLargest;
  float nextShotTime = 0;
  float aimStallSince = -1;
  bool aimStallHandled = false;
  int32_t shotsLeftInBurst = 0;
  int32_t nextFiringArm = 1;
  bool hasLineOfSight = false;
  float nextLineOfSightCheck = 0;
  bool isRetreating = false;
  float retreatEndTime = 0;
  float nextRetreatTime = 0;
  bool isPunching = false;
  engine::Coroutine punchCoroutine;
  float nextPunchTime = 0;
  int32_t punchArmPair = 0;
  bool isInMeleeRange = false;
  float lastStrikeTime = 0;
  bool strikeLanded = false;
  std::vector<engine::Collider2D*> strikeColliders;
  std::set<engine::Ref<HumanoidBehaviour>> passedBodies;
  std::array<engine::Ref<engine::GameObject>, 2> measuredWeapon;
  std::array<float, 2> measuredWeaponLength{0, 0};
  std::array<bool, 2> measuredIsMelee{false, false};
  std::array<bool, 2> measuredIsStab{false, false};
  float meleeBrakeUntil = 0;
  float meleeTempo = 1;
  bool combatRhythmInitialized = false;
  engine::Ref<HumanoidBehaviour> armsIgnoredWith;
  std::array<engine::Ref<engine::GameObject>, 4> alignedWeapons;
  std::array<ItemKind, 4> alignedKinds{};
  std::array<float, 4> sagCompensation{};
  std::array<float, 4> sagSide{};
  std::array<float, 4> gripOffset{};
  std::map<engine::Ref<engine::Rigidbody2D>, float> lightenedWeapons;
  std::set<engine::Rigidbody2D*> heldHeavyWeapons;
  std::vector<engine::Ref<engine::Rigidbody2D>> restoreBuffer;
  std::array<const HeldWeapon*, 4> sagWeapon{};
  std::vector<float> originalArmDamageMultipliers;
  bool hasArmDamageControl = false;
  engine::Ref<Thing> wantedWeapon;
  bool currentSwingIsWeapon = false;
  bool currentSwingIsStab = false;
  bool isThrowing = false;
  engine::Coroutine throwCoroutine;
  float nextThrowTime = 0;
  float showOffUntil = 0;
  int32_t showOffArm = -1;
  float backOffUntil = -1;
  engine::Ref<Thing> pendingGrenade;
  float pendingGrenadeRadius = 0;
  float pendingGrenadeUntil = 0;
  float reachDeadline = -1;
  float nextWeaponSearchTime = 0;
  bool armsControlled = false;
};

}  // namespace game
