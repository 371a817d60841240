#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider2D.h"

namespace game {

class HumanoidBehaviour;
class HumanoidEmoteController;
class LivingBehaviour;
class LivingPart;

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
  bool isBerserkModeActivated = false;

  // Every enabled component.
  static inline std::vector<BerserkModBehaviour*> instances;
  // Per face, the game time before which no fighting emote starts on it.
  static inline std::map<const HumanoidEmoteController*, float> nextEmoteTime;
  // Poses during which a body cannot fight (falling and getting up).
  static inline const std::vector<int32_t> involuntaryAnimationIDs{3, 4, 5, 6};

  static void Reflect(engine::ComponentType& t);
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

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
  void RotateLimb(LivingPart* part, float angle, float speed);
  void ReleaseArms();

  // Targets
  LivingBehaviour* Target() const { return target.get(); }
  void SetTarget(LivingBehaviour* newTarget);
  void GiveUpTarget();
  void Ignore(engine::GameObject* obj, float duration);
  bool IsIgnored(const engine::GameObject* obj) const;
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

 private:
  void Disengage();
  void InitializeCombatRhythm();
  void SetTeammatesCollision(bool ignore);
  static void IgnoreCollision(BerserkModBehaviour* source, BerserkModBehaviour* target, bool ignore);
  void IgnoreCollisionWith(engine::Collider2D* col, bool ignore);
  engine::Routine StopEmoteLater(engine::Ref<HumanoidEmoteController> controller, int32_t id, float seconds);

  engine::Ref<LivingBehaviour> target;
  float targetReleaseTime = -1;
  // Given-up targets and abandoned weapons, with the game time until which they are ignored.
  std::map<const engine::GameObject*, float> ignoredUntil;
  std::set<const HumanoidBehaviour*> searchedHumanoids;
  float nextSearchTime = 0;
  bool isInShootingStance = false;
  bool isAiming = false;
  float lastAimError = kLargest;
  float aimStallSince = -1;
  bool aimStallHandled = false;
  bool hasLineOfSight = false;
  float nextLineOfSightCheck = 0;
  bool isRetreating = false;
  bool isPunching = false;
  float nextPunchTime = 0;
  int32_t punchArmPair = 0;
  bool isInMeleeRange = false;
  float meleeBrakeUntil = 0;
  float meleeTempo = 1;
  bool combatRhythmInitialized = false;
  bool isWanderWalking = false;
  std::vector<float> originalArmDamageMultipliers;
  bool hasArmDamageControl = false;
  float reachDeadline = -1;
  float nextWeaponSearchTime = 0;
  bool armsControlled = false;
};

}  // namespace game
