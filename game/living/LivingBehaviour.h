#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "game/core/ILiving.h"
#include "game/core/IPhysicalCompanion.h"
#include "game/living/HumanoidEmoteController.h"
#include "game/living/ILiquidUnits.h"
#include "game/living/WoundBehaviour.h"

namespace game {

class HumanoidBehaviour;
class LivingPart;
class PhysicalBehaviour;

// What makes one body part alive: its health, oxygen and protections, the one way in for
// everything that hurts, heals or kills it, and the life state that follows each change.
class LivingBehaviour : public engine::Behaviour, public ILiving, public IPhysicalCompanion {
 public:
  // One row of the impact damage table.
  struct PhysicalDamage {
    float strength = 0.0f;           // impulse threshold
    float damage = 0.0f;             // health damage
    float destructionDamage = 0.0f;  // damage to the part's breaking, 0 for none
    bool spawnDecal = false;
  };
  using OnDie = engine::BoundEvent;
  using OnAlive = engine::BoundEvent;

  // Health and state
  float maxHealth = 100.0f;
  float health = 100.0f;
  float oxygen = 100.0f;
  float bleedingMultiplier = 1.0f;
  bool isVital = false;
  bool isLimb = false;
  engine::Ref<engine::GameObject> hitParticle;
  engine::Ref<engine::GameObject> underwaterHitParticle;
  // Put on the clothes this part wears where it is wounded.
  engine::Ref<engine::GameObject> woundDecal;
  int32_t statisticID = 0;
  bool isDead = false;
  bool isZombie = false;
  bool isImmortal = false;
  bool isUnderwaterBreathing = false;
  bool isFireproof = false;
  bool isBleedingImmunity = false;

  // Body structure
  // Set by the part's LivingPart.
  engine::Ref<LivingPart> livingPart;
  // They die with this part.
  std::vector<engine::Ref<LivingBehaviour>> childParts;
  engine::Ref<LivingBehaviour> parentPart;

  // Damage tuning
  float damageMultiplier = 1.0f;
  float damageDivider = 1.0f;
  bool isCanBurn = true;
  engine::Color burnColor;
  engine::Color boneBurnColor;
  int32_t pixelsPerBurn = 35;
  int32_t burningTime = 100;
  int32_t bruiseThreshold = 200;
  int32_t criticalBruiseThreshold = 300;
  // Blood put on what this part strikes.
  engine::Ref<engine::GameObject> decal;
  std::array<float, 2> criticalBruiseAlphaLost{0.2f, 0.3f};
  std::vector<PhysicalDamage> physicalDamage;

  // Emotes; -1 for none.
  int32_t hurtEmoteID = -1;
  float hurtEmoteThreshold = 0.5f;
  int32_t drowningEmoteID = -1;

  // Links and events
  engine::Ref<ILiquidUnits> liquidSource;
  engine::Ref<HumanoidEmoteController> emoteController;
  OnDie onDie;
  OnAlive onAlive;
  engine::Ref<engine::Transform> partConnection;
  engine::Ref<WoundBehaviour> woundBehaviour;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  // The running burn painting, which the fire stops.
  engine::Coroutine stagePaintingCoroutine;
  engine::Coroutine oxygenWastingCoroutine;
  engine::Coroutine oxygenRecoveringCoroutine;

  // Particle colour
  bool isChangeParticleColor = false;
  engine::Color changedParticleColor;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  void Damage(float damage, bool useMultiplier, bool useDivider, bool startBleeding, float bleedMultiplier) override;
  void Heal(float heal, bool restoreBlood);
  void Kill();
  void HandleLivingState();
  void SetMaxHealth(float value, bool restoreHealth) override;
  void StartBleeding(float severity);
  void StopBleedingHere(bool stopChildsBleeding);
  void SpawnHitParticle(engine::Vec2 pos, engine::Quaternion rotation);
  void SetDecalOnClothes(engine::Vec2 position, bool ripCloth);
  void WasteOxygen(bool value);
  void RecoverOxygen(bool value);
  void UpdateHurtEmote();

  // Degrees above which a touching object burns, and the damage per degree above it per
  // second of contact.
  static constexpr float ContactBurnTemperature = 60.0f;
  static constexpr float ContactBurnDamagePerDegree = 0.08f;
  // Least game seconds between two burn marks.
  static constexpr float ContactBurnPaintInterval = 0.25f;
  // Burn marks grow by contact time / 4, at most by 1.5.
  static constexpr float ContactBurnGrowthTime = 4.0f;
  static constexpr float ContactBurnMaxGrowth = 1.5f;
  float nextContactBurnPaintTime = 0.0f;
  float nextContactBurnSoundTime = 0.0f;
  float contactBurnDuration = 0.0f;
  float lastContactBurnTime = 0.0f;

  // Burn by a hot object touching the part at `point`.
  void ContactBurn(engine::Vec2 point, float sourceTemperature, float deltaTime) override;
  void PlayContactBurnSound(engine::Vec2 point);
  // The part caught fire: with gore on, its skin and bones char in stages until the burn
  // time is used up, and then the fire is put out by name.
  void StartBurning() override;
  // Puts out the part's fire.
  void StopBurning();
  // Paints `pixelsPerPaint` random pixels of the wound texture toward `color` (and the bone
  // under burnt-through skin toward `boneColor`) every `interval` seconds, each stage
  // counting `speed()` towards `paintingTime / interval`, then invokes `endingMethod`.
  void StagePainting(engine::Color color, engine::Color boneColor, float interval, const std::string& endingMethod,
                     int paintingTime, int pixelsPerPaint, float bonePaintTransparency, float minBlackValue,
                     std::function<float()> speed);
  void StopBurnPainting() override;

  float Health() const override { return health; }
  float MaxHealth() const override { return maxHealth; }
  float Oxygen() const override { return oxygen; }
  bool IsImmortal() const override { return isImmortal; }
  bool IsFireproof() const override { return isFireproof; }
  bool CanBurn() const override { return isCanBurn; }
  engine::GameObject* WoundDecal() const override { return woundDecal.get(); }
  IHumanoid* Humanoid() const override;
  bool HasWounds() const override { return static_cast<bool>(woundBehaviour); }
  // The physical object beside the part knows it as its living part.
  void OnPhysicalAwake(PhysicalBehaviour& physical) override;

  // The body this part belongs to, null when none.
  HumanoidBehaviour* Body() const;
  bool IsMainPart() const;

 private:
  // What one staged painting keeps between its stages.
  struct StagePaint {
    engine::Color running;
    engine::Color boneColor;
    float interval = 1.0f;
    std::string endingMethod;
    float cyclesCount = 0.0f;
    int pixelsPerPaint = 0;
    float bonePaintTransparency = 0.0f;
    float minBlackValue = 0.0f;
    std::function<float()> speed;
    int width = 0;
    int height = 0;
    bool isPaintBone = false;
  };
  engine::Routine PaintStages(StagePaint paint);
  void PaintStage(StagePaint& paint, int count);
  // One pixel of a stage; false when it lies on transparent skin and is skipped.
  bool PaintStagePixel(StagePaint& paint, engine::Vec2Int at, bool& bonePainted);
  float BurnSpeed() const;

  engine::Routine WastingOxygen();
  engine::Routine RecoveringOxygen();
  // One pass of the impact handler; false when an immortal part ends the handler.
  bool ApplyImpact(const engine::Collision2D& collision, float impulse, float m);
  void Bruise(engine::Vec2 point, float impulse, float m);
  void ApplyDamageRow(const PhysicalDamage& row, const engine::Collision2D& collision, float m);
};

}  // namespace game

// Last, so that every user of a living part sees its whole body structure.
#include "game/living/LivingPart.h"
#include "game/living/HumanoidBehaviour.h"
