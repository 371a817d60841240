/*
 * Holds the tuning values, running state and method list of a boss whose head and two hands each
 * carry their own health. Damage enters through one OnDamaged method per part, and the two attacks
 * are a hand sweep and a soul volley. Code that serves either hand takes an arm index, and View
 * turns that index into a HandView whose references reach the chosen hand's state. Tuning values
 * and running state are public, so other classes can read and write them; among the data, only the
 * hand homes, the screen effects and the timer count are private.
 */
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Volume.h"
#include "game/bosses/BossScreenEffects.h"

namespace game {

// Forward declarations are enough because the header uses these types only inside Ref or as
// pointers. Code that calls into them has to include their own headers.
class BossHealthbar;
class FightMusicManager;
class HalloweenBossIntroduction;
class HalloweenBossMotion;
class PhysicalBehaviour;

// A floating head with two loose hands. It sweeps a hand at objects on a timer, breaks
// down at half health and then also throws souls; hands die on their own and cost the
// head; lost teeth show the head's damage; at zero it dissolves and the outro starts.
class HalloweenBoss : public engine::Behaviour {
 public:
  // HalloweenBossIntroduction declares the same number separately and looks up past defeats under
  // it, so the two constants must stay equal.
  static constexpr int kBossId = 6;

  float health = 2000;
  // Each hand has a pool apart from the head's health, so a hand can run out while the boss is
  // still alive.
  float lArmHealth = 2000, rArmHealth = 2000;
  engine::Ref<BossHealthbar> healthbar;
  float damageCooldown = 0.01f;
  float visualDamageTime = 0.1f;
  engine::Color damageColor{1, 0, 0, 1};
  std::vector<engine::Ref<engine::SpriteRenderer>> headSprites, lArmSprites, rArmSprites;
  std::vector<engine::Ref<engine::GameObject>> tooths;
  std::array<float, 2> attackCooldown{3, 6};
  float afterAttackCooldown = 0.25f;
  engine::Ref<engine::GameObject> explosionPrefab, targetDestroyVFX;
  int32_t groundMask = 0;
  std::vector<engine::Ref<engine::Collider2D>> ownColliders;
  engine::Ref<HalloweenBossMotion> bossMotion;
  engine::Ref<HalloweenBossIntroduction> introduction;
  float limbLeakToBoss = 0.3f;
  float bossDamageOnLimbDeathFrac = 0.1f;
  float bossFlatDamageOnLimbDeath = 0;
  float bossVulnerabilityOnLimbDeath = 0.2f;
  float bossVulnerabilityDuration = 8;
  float bossIncomingMul = 1;
  engine::Ref<engine::Animator> rightHandAnimator, leftHandAnimator;
  engine::Ref<engine::Transform> rightHandTransform, leftHandTransform;
  engine::Ref<engine::ParticleSystem> leftHandSmoke, rightHandSmoke;
  engine::Ref<engine::ParticleSystem> lArmParticle, rArmParticle;
  engine::Ref<engine::GameObject> armExplosionPrefab;
  engine::Ref<engine::ParticleSystem> toothParticle;
  engine::Ref<engine::Animator> headAnimator;
  engine::Ref<engine::Transform> headSoulPoint;
  engine::Ref<engine::GameObject> headSoulPrefab, soulImpactPrefab;
  engine::AudioClip::Ptr soulAttackSound;

  // Hand sweep.
  float armsRange = 50;
  float armSpeed = 10;
  float windupBack = 0.5f;
  float rArmOffsetDeg = 35, lArmOffsetDeg = 35;
  int32_t hitMask = 0;
  float sweepRadius = 0.35f;
  float stopBack = 0.1f;
  float randomArmChance = 0.12f;
  float armShakeMagnitude = 0;
  // Soul volley.
  float headAttackTime = 2;
  float soulSpeed = 12;
  float soulRange = 60;
  float soulRadius = 0.3f;
  float soulStopBack = 0.12f;
  int maxSoulCount = 3;
  int32_t soulHitMask = 0;

  bool hoverEnabled = true;
  float hoverAmplitude = 0.2f, hoverSpeed = 1.1f;
  float hoverTiltZ = 5, hoverTiltSpeed = 0.9f;
  float hoverReturn = 0.15f;
  float hoverBlendInSpeed = 3;
  float fallGravity = 2.5f;
  engine::Vec2 fallImpulse{2.5f, 4.5f};
  engine::Vec2 fallTorque{-180, 180};
  float breakdownTime = 5;
  std::vector<engine::Ref<engine::SpriteRenderer>> eyes;
  // Materials are held by shared_ptr, so they stay alive at least as long as the boss holds them.
  std::shared_ptr<engine::Material> secondPhaseEyesMateiral;
  engine::Ref<engine::ParticleSystem> secondPhaseVFX, howlVFX, headParticle;
  engine::AudioClip::Ptr howlSound;
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::AudioClip::Ptr> randomSounds;
  std::array<int, 2> soundCooldown{5, 10};
  engine::Ref<engine::Volume> postProcessingVolume;
  engine::Ref<FightMusicManager> musicManager;
  std::vector<engine::Ref<engine::SpriteRenderer>> spritesToDissolve;
  std::shared_ptr<engine::Material> dissolveMaterial;
  // The material property is chosen by this text, so it has to match the name used by the dissolve
  // material's shader.
  std::string dissolveProperty = "_Fade";

  // Running state.
  bool isAttacking = false;
  bool attackBusy = false;
  bool isDamageCooldown = false;
  bool isSecondPhase = false;
  bool isDead = false;
  // Kept apart from isDead, because the boss can go on with one or both hands gone.
  bool leftArmDead = false, rightArmDead = false;
  // This and the next three values start at 0, which is only a placeholder until the running boss
  // fills them in.
  float bossMaxHealth = 0;
  float breakdownHealth = 0;
  float damageToLoseTooth = 0;
  float headTakenDamage = 0;
  // Hover state is stored once per hand so that one hand can be locked or blended while the other
  // keeps its own state.
  bool rightHoverLocked = false, leftHoverLocked = false;
  float rightHoverBlend = 1, leftHoverBlend = 1;
  float seedR = 0, seedL = 0;

  static void Reflect(engine::ComponentType& t);

  void OnDamagedHead(int damage);
  void OnDamagedLArm(int damage);
  void OnDamagedRArm(int damage);

  void StartFight();
  void ChooseAttack();
  // The hand sweep at the dragged object or the first body around the boss.
  void DoAttack1();
  // The soul volley at the dragged object and bodies around the boss.
  void DoAttack2();
  // Takes a float, while the OnDamaged methods take whole numbers, so a fraction of a hit can be
  // passed on without rounding.
  void DealBossDamage(float damage);
  void KillLeftArm();
  void KillRightArm();
  void ApplyLimbDeathPenalty();
  void StartBreakdown();
  void EndBreakdown();
  void OnDead();
  void Death();
  void SetEyes(bool open);
  void SetColliders(bool on);
  void PlayRandomSound();
  // 0 for the right hand, 1 for the left.
  int PickArm(engine::Vec3 point) const;
  // Up to maxCount targets: the dragged object first, then bodies around the boss.
  void CollectSoulTargets(int maxCount, std::vector<engine::GameObject*>& objects,
                          std::vector<PhysicalBehaviour*>& bodies) const;

  // Returns a reference to a member, not a copy, so it must not be kept longer than the boss
  // itself.
  const BossScreenEffects& ScreenEffects() const { return _effects; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // One hand's parts and state, looked up each time (0 right, 1 left).
  struct HandView {
    // These three are plain pointers and own nothing. A view is meant for immediate use and should
    // be fetched again rather than stored, since the objects behind the pointers can go away
    // between frames.
    engine::Transform* transform;
    engine::Animator* animator;
    engine::ParticleSystem* smoke;
    // From here on the members are references, so a write through the view changes the boss's own
    // field. That holds even for a view passed by value, as HoverHand takes it. References also
    // mean a view cannot be assigned over; call View again for the other hand.
    engine::Vec3& home;
    float& homeZ;
    float& seed;
    float& blend;
    bool& locked;
    bool& dead;
  };
  // Not const, because the view hands out writable references to the boss's fields. Only 0 and 1
  // name a hand.
  HandView View(int arm);

  engine::Routine AttackTimer();
  engine::Routine RandomSound();
  void ReleaseAttackBusyAfter(float seconds);
  void ApplyBossVulnerability(float addMul, float duration);
  void StartDamageCooldown();
  bool OwnCollider(const engine::Collider2D* collider) const;
  void HoverHand(HandView hand, float dt);
  // Works by arm index, whereas the public KillLeftArm and KillRightArm name the side and need no
  // argument.
  void KillArm(int arm);
  void SimpleDetachArm(engine::Transform* hand, engine::Animator* animator);
  void DamageArm(int arm, int damage);
  void LoseTooth();
  engine::Vec3 GroundOrNearPoint() const;
  void Strike(PhysicalBehaviour* body, bool mayVanish);
  // The target may be given as a body or as a plain object, matching the two kinds of target that
  // CollectSoulTargets also keeps in separate lists.
  void Sweep(int arm, PhysicalBehaviour* targetBody, engine::GameObject* targetObject, engine::Vec3 aim);
  void LaunchSoul(engine::GameObject* soul, int index, int created, PhysicalBehaviour* body,
                  engine::GameObject* object, bool single);

  engine::Vec3 _rightHome, _leftHome;
  float _rightHomeZ = 0, _leftHomeZ = 0;
  // Held by value, so it lives and dies with the boss; this is why its full header is included
  // above instead of a forward declaration.
  BossScreenEffects _effects;
  int _attackTimers = 0;
};

}  // namespace game
