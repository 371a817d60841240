/*
 * Declares the shadow keeper boss as a component whose tuning values come first, then its running
 * fight state, then the methods that act on both. The boss and its introduction hold handles to
 * each other: the introduction switches the boss on, moves it into place and then calls
 * FinishPreparing. Work that stretches over several frames, such as turning the eyes or dissolving
 * the sprites, is declared as engine routines.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Volume.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bosses/BossScreenEffects.h"

namespace game {

class FightMusicManager;
class ShadowKeeperArmController;
class ShadowKeeperIntroduction;

// A floating body with two eyes and grabbing arms. It hovers around a rest point, drifts
// to new ones, and snatches nearby objects with its arms. Only bombs exploding in its
// damage zone hurt it; at half health it pauses, then grows more arms and moves faster.
class ShadowKeeperBoss : public engine::Behaviour {
 public:
  // ShadowKeeperIntroduction has a kBossId of its own, also 4, and asks by it whether the boss was
  // beaten, so the two need to stay equal.
  static constexpr int kBossId = 4;

  engine::Ref<engine::ParticleSystem> particleSystem;
  engine::Ref<engine::Transform> leftEye, rightEye, eyeTarget;
  float eyeMaxDistance = 0.5f;
  engine::Ref<engine::GameObject> armPrefab;
  int numberOfArms = 4;
  float armSpeed = 2;
  float retractSpeed = 3;
  float searchRadius = 5;
  int32_t physicalObjectLayer = 0;
  int health = 100;
  float damageCooldown = 1;
  float moveRadius = 5;
  float moveInterval = 5;
  float moveSpeed = 1;
  int32_t obstacleLayer = 0;
  std::string bossLabel, bossDescription;
  engine::Ref<engine::Slider> healthBarSlider;
  engine::Ref<engine::Text> bossLabelText, bossDescriptionLabel;
  engine::Ref<FightMusicManager> musicManager;
  engine::Ref<engine::Volume> postProcessingVolume;
  std::vector<engine::Ref<engine::SpriteRenderer>> dissolveObjects;
  std::shared_ptr<engine::Material> dissolveMaterial;
  float timeToDissolve = 1;
  std::string dissolveParameter = "_DissolveFade";
  engine::Ref<ShadowKeeperIntroduction> shadowKeeperIntroduction;

  // Running state.
  engine::Vec2 originalPosition, targetPosition;
  engine::Vec2 initialEyeScale{1, 1};
  bool isMoving = false;
  float lastMoveTime = 0;
  bool isSecondPhase = false;
  bool isSecondPhasePaused = false;
  bool isPreparing = false;
  bool isDied = false;
  int secondPhaseHealth = 0;
  // Far in the past, so a cooldown counted from it has already run out when the first hit lands.
  float lastDamageTime = -1e9f;
  std::vector<engine::Ref<ShadowKeeperArmController>> arms;

  static void Reflect(engine::ComponentType& t);

  // The introduction calls this introDuration seconds after its camera glide to the lair has
  // ended; the glide of the outro does not lead here.
  void FinishPreparing();
  void TakeDamage(int damage);
  void ResumeSecondPhase();
  void SpawnArms(int count);
  void SetNewTargetPosition();
  // Hands out a reference into this object, so it must not be used after the boss is destroyed.
  const BossScreenEffects& ScreenEffects() const { return _effects; }

  void Start() override;
  void Update() override;

 private:
  void MoveBoss();
  void MoveEyes();
  void SearchForPhysicalObjects();
  void EnterSecondPhase();
  void Die();
  void ShowSlider(bool shown);
  engine::Routine TurnEyes(bool close);
  engine::Routine DissolveObjects();
  engine::Routine FinishFight();

  BossScreenEffects _effects;
};

}  // namespace game
