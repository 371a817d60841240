#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Volume.h"
#include "game/bosses/BossScreenEffects.h"

namespace game {

class BossHealthbar;
class FightMusicManager;
class HalloweenBossMotion;
class MoonBossSled;
class MoonieBossIntroduction;
class PhysicalBehaviour;

// A floating boss behind a shield field held up by sleds. While the field stands only
// sled hits and bleeding reach it, at a reduced rate. It throws candies that blow up
// what they land on and, from half health on, dashes at objects in a spinning charge.
class MoonBoss : public engine::Behaviour {
 public:
  static constexpr int kBossId = 7;
  static constexpr int kMaxCandies = 3;
  static constexpr int kBufferSize = 64;

  std::array<float, 2> attackCooldown{3, 6};
  float health = 2000;
  float sledHealth = 1000;
  float bleedingMultiplier = 0.3f;
  engine::Color damageColor{1, 0, 0, 1};
  float visualDamageTime = 0.25f;
  engine::Ref<engine::SpriteRenderer> mainSpriteRenderer;
  engine::Ref<engine::GameObject> field;
  engine::Ref<engine::SpriteRenderer> fieldSpriteRenderer;
  engine::Ref<engine::GameObject> fieldLight;
  engine::Ref<BossHealthbar> healthbar;
  engine::Ref<HalloweenBossMotion> motion;
  engine::Ref<FightMusicManager> musicManager;
  std::vector<engine::Ref<engine::GameObject>> eyes, eyeParents;
  std::vector<engine::Ref<MoonBossSled>> sleds;
  engine::Ref<engine::Volume> postProcessingVolume;
  float breakdownTime = 3;
  engine::Ref<engine::GameObject> candyPrefab;
  float originRadius = 5;
  engine::Ref<engine::Transform> attack1Origin;
  float attack1Radius = 25;
  float attack1CandySpeed = 20;
  float attack1CandySpinSpeed = 360;
  int32_t attack1TargetMask = 0;
  int32_t groundMask = 0;
  engine::Ref<engine::GameObject> explosionPrefab;
  float explosionDestroyRadius = 4;
  int32_t destructionMask = 0;
  int spinTimes = 8;
  float spinTime = 4;
  std::vector<engine::Ref<engine::SpriteRenderer>> spritesToDissolve;
  std::shared_ptr<engine::Material> dissolveMaterial;
  std::string dissolveProperty = "_Fade";
  engine::Ref<MoonieBossIntroduction> introduction;

  // Running state.
  int activeAttack1Candies = 0;
  bool isFieldDestroyed = false;
  bool isDead = false;
  bool isDamageCooldown = false;
  bool isSecondPhase = false;
  bool isAttackBusy = false;
  bool isDamageImmunity = false;
  float secondPhaseHealth = 0;
  bool isFighting = false;

  static void Reflect(engine::ComponentType& t);

  void TakeDamage(int damage);
  void TakeBleedingDamage(int damage);
  // For a candy destroyed by other means.
  void OnAttack1CandyDestroyed();
  void OnDestroyedSled(MoonBossSled* sled);
  void HandleDamage(float damage, float multiplier, bool flash);
  void ChooseAttack();
  // The candy barrage.
  void DoAttack1();
  // The spinning charge.
  void DoAttack2();
  // The bodies the attacks may go for: the dragged one when near, then those around the
  // boss. The list is shared and valid until the next search.
  const std::vector<PhysicalBehaviour*>& FindAttack1Targets();
  void DestroyNearbyObjects(engine::Vec3 center);
  void StartBreakdown();
  void EndBreakdown();
  void OnDead();
  void DestroyField();
  const BossScreenEffects& ScreenEffects() const { return _effects; }

  void Awake() override;

 private:
  void ScheduleAttack(int generation);
  void SetEyes(bool open, bool withSockets);
  std::optional<engine::Vec3> Ground() const;
  void LaunchCandy(engine::GameObject* candy, engine::Vec3 start, PhysicalBehaviour* body, engine::Vec3 fallback);
  void ProcessCandyHit(engine::GameObject* candy, PhysicalBehaviour* body);
  void ProcessAttack2Hit(PhysicalBehaviour* body);
  void LoseCandy();

  BossScreenEffects _effects;
  int _attackTimers = 0;
};

}  // namespace game
