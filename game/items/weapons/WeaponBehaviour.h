#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HeldWeapon.h"

namespace game {

class WeaponAttachmentBehaviour;

class LivingBehaviour;
class PhysicalBehaviour;

// The loaded ammunition kind.
enum class AmmoType : int32_t { Default = 0, Incendiary = 1, Explosive = 2, Tracer = 3, Shock = 4, Airsoft = 5,
                                Gas = 6, Random = 7 };
// The slot kind of an attachment.
enum class AttachmentType : int32_t { Sight = 0, UnderBarrel = 1, Ammo = 2, Barrel = 3 };
// An attachment with a special effect.
enum class SpecificAttachment : int32_t { None = 0, Silencer = 1 };

// A firearm whose bullets hit at once along rays from the barrel: each activation fires
// one shot of one or more rays whose hits push, break, wound and pass through what they
// meet, by the loaded ammunition kind; the gun recoils.
class WeaponBehaviour : public engine::Behaviour, public HeldWeapon {
 public:
  // One attachment slot: the attachment id it takes and where the attachment sits.
  struct SupportedAttachment {
    int32_t id = 0;
    engine::Ref<engine::Transform> transform;
  };
  // Shots ignore colliders on this layer (mounted attachments, collision switched off).
  static constexpr int kIgnoredLayer = 7;

  engine::Ref<engine::Transform> barrel;
  engine::Ref<engine::GameObject> muzzleFlash;
  engine::Ref<engine::ParticleSystem> shootParticle;
  engine::Ref<engine::ParticleSystem> sleeveParticle;
  bool usePhysicalShells = false;
  engine::Ref<engine::GameObject> shellPrefab;
  engine::Ref<engine::Transform> shellEjectPoint;
  engine::Vec2 shellEjectDirection{-0.3f, 1};
  engine::Vec2 shellEjectSpeed{3, 5};
  float shellEjectSpreadAngle = 15;
  engine::Vec2 shellAngularSpeed{-720, 720};
  float shellLifetime = 4;
  float shellFadeDuration = 0.5f;
  std::vector<engine::AudioClip::Ptr> audioClips;
  engine::AudioClip::Ptr reloadSound;
  AmmoType ammoType = AmmoType::Default;
  engine::Ref<engine::GameObject> incendiaryPrefab, explosionPrefab, tracerPrefab, shockPrefab;
  engine::Ref<engine::GameObject> airsoftBullet;
  float distance = 50;
  float cooldown = 0.1f;
  std::array<int, 2> damage{0, 0};
  std::vector<int> destructionDamage{0, 0};  // empty: breakable objects take none
  bool createWound = true;
  int32_t bulletsCount = 1;
  int32_t maxSpreadAngle = 0;
  // Degrees between the gun's right axis and its line of fire.
  float bulletAngle = 0.0f;
  bool isCooldown = false;
  bool isSilenced = false;
  float lumbagoDistance = 30;
  float lumbagoDistanceWeakening = 5;
  float lumbagoForce = 8;
  int32_t lumbagoChance = 70;
  float recoilForce = 500;
  float pushForce = 100;
  std::vector<engine::Vec2> radius;
  bool criticalShot = false;
  std::array<int, 2> criticalChance{0, 0};
  std::vector<engine::Vec2> criticalShotRadius;
  engine::Vec2 criticalAlphaLost{0.2f, 0.3f};
  bool isAnimating = true;
  std::vector<engine::Ref<engine::GameObject>> animatedParts;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::Ref<engine::Collider2D>> ownColliders;
  engine::Ref<engine::SpriteRenderer> weaponRenderer;
  int32_t shellFrontOrderOffset = 0;
  float shakeIntensity = 0;
  float shakeDuration = 0.15f;
  bool enableRicochet = true;
  int32_t maxRicochets = 2;
  float ricochetMaxAngle = 30;
  float ricochetDamageMultiplier = 0.5f;
  float ricochetChance = 0.9f;
  int32_t ricochetSurfaces = -1;
  engine::Ref<engine::GameObject> ricochetSparkPrefab;
  std::vector<SupportedAttachment> supportedAttachments;
  std::vector<engine::Ref<WeaponAttachmentBehaviour>> attachments;
  std::vector<AttachmentType> attachmentTypes;
  std::vector<engine::Ref<engine::Transform>> attachmentPositions;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  engine::Routine Cooldown();
  void Shoot();
  // Mounts the attachment on its slot unless one of its kind rides here already or no
  // slot takes its id.
  void SetAttachment(WeaponAttachmentBehaviour* attachment);
  void DetachAttachment(WeaponAttachmentBehaviour* attachment);
  void SetSilencer(bool value);
  void MakeSound();
  void PlayReloadSound();
  std::vector<engine::RaycastHit2D> RayHit(engine::Vec2& direction);
  int GetSpreadAngle() const;
  void DisableAnimatedParts();
  int GetAverageDamage() const { return (damage[0] + damage[1]) / 2; }
  // One possible bounce of a ray at `hit`; true when it bounced.
  bool TryRicochet(engine::Vec2 incomingDir, engine::Vec2 rayOrigin, const engine::RaycastHit2D& hit,
                   float remainingDist, int32_t bouncesLeft);
  void PerformRicochet(engine::Vec2 origin, engine::Vec2 surfaceNormal, engine::Vec2 incomingDir, float remainingDist,
                       int32_t bouncesLeft);
  void SpawnTracer(engine::Vec2 hitPoint);
  void SpawnTracer(engine::Vec2 fromPoint, engine::Vec2 hitPoint);
  engine::Routine MoveTracer(engine::Ref<engine::GameObject> tracer, engine::Vec3 hitPosition);
  void PlaySleeveParticle();
  void EjectShell();
  engine::Routine FadeShell(engine::Ref<engine::SpriteRenderer> shellRenderer);

  void Awake() override;
  void Start() override;

  // The fighting team of the body whose hand holds the gun; None when nobody holds it.
  BerserkModBehaviour::BerserkTeams GetShooterTeam() const;
  // Shots pass through the shooter's teammates.
  static bool IsTeammate(engine::Transform* hitTr, BerserkModBehaviour::BerserkTeams shooterTeam);

  engine::Transform* WeaponTransform() const override { return transform(); }
  engine::Transform* Muzzle() const override { return barrel.get(); }
  float BulletAngle() const override { return bulletAngle; }

 private:
  bool IsValidHit(const engine::RaycastHit2D& hit) const;
  engine::Vec2 BarrelPosition() const;
  bool IsOwn(const engine::Collider2D* c) const;
  // Runs the bullet's hit walk; false when the whole shot ends (a gas hit).
  bool WalkHits(const std::vector<engine::RaycastHit2D>& hits, bool tracers);
  // True when the bullet passes on through this object.
  bool HitPhysical(PhysicalBehaviour* body, const engine::RaycastHit2D& hit, float& force, float& reach, int& passes);
  void ShowHit(PhysicalBehaviour* body, const engine::RaycastHit2D& hit);
  // Wounds and damages the living part `body` at `multiplier` of the damage.
  void HurtLivingPart(PhysicalBehaviour* body, const engine::RaycastHit2D& hit, float multiplier, bool bounced);
  void FireAirsoftPellet();
  void CriticalRoll(LivingBehaviour* living, const engine::RaycastHit2D& hit);
  engine::Routine CriticalShot(engine::Ref<LivingBehaviour> living, engine::RaycastHit2D hit, int index);
  void Ricochet(const std::vector<engine::RaycastHit2D>& hits, engine::Vec2 incoming);
  // True when the bounced ray goes on bouncing from this hit.
  bool BouncedHit(const engine::RaycastHit2D& hit, engine::Vec2 direction, bool& ends);
  void Recoil();
  void ReadOwnColliders();
  bool AmmoGate();
};

}  // namespace game

// Attachments ride on weapons and name them; both are complete wherever either is used.
#include "game/items/weapons/WeaponAttachmentBehaviour.h"
