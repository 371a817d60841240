#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/BurnableBehaviour.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

class HumanoidBehaviour;
class LivingBehaviour;

// The burning state of a flammable object or body part. Burning shows a fire effect,
// holds the object at its flame temperature and, every tick, burns away some of its fire
// health and hurts a body part; the object is burned out below 1 fire health. A fire
// that goes out cannot relight for a second.
class FireDamage : public engine::Behaviour {
 public:
  using OnBurned = engine::BoundEvent;

  // Seconds of game time between burn ticks.
  static constexpr float burnTickWait = 1.5f;
  static constexpr float kBurnCooldown = 1.0f;

  int32_t health = 100;
  int32_t damagePerBurn = 15;
  bool hasBurnCoroutine = true;
  float ignitionTemperature = 100.0f;
  bool isCanBurning = true;
  bool isBurning = false;
  bool stopFireOnBurned = false;
  engine::Ref<LivingBehaviour> livingBehaviour;
  bool isHumanoid = false;
  engine::Ref<HumanoidBehaviour> humanoidBehaviour;
  int32_t animationID = -1;
  std::string fireTag = "Fire";
  std::string extinguisherTag = "Extinguisher";
  // The root transform of the fire effect's template.
  engine::Ref<engine::Transform> firePrefab;
  std::vector<engine::Ref<FireDamage>> additionalExtinguishing;
  engine::Ref<BurnableBehaviour> burnableBehaviour;
  OnBurned onBurned;
  OnBurned onBurnedDown;
  bool isFireSpawned = false;
  bool isBurned = false;
  engine::Ref<engine::GameObject> spawnedFire;
  bool isBurnCooldown = false;
  engine::Ref<engine::Transform> _transform;
  engine::Coroutine burnCoroutine;
  // Set by the physical object of the same object when it is created.
  engine::Ref<PhysicalBehaviour> physicalBehaviour;

  static void Reflect(engine::ComponentType& t);

  float FlameTemperature() const { return ignitionTemperature + 100.0f; }
  // 1 up to the flame temperature, rising to 4 at 300 degrees above it.
  float BurnSpeed() const;

  void StartBurning();
  void StopBurning();

  void Awake() override;
  void OnDisable() override;
  void OnParticleCollision(engine::GameObject* other) override;

 private:
  void SpawnFire();
  engine::Routine BurnRoutine();
  engine::Routine BurnCooldown();
  void BurnOut();
};

}  // namespace game
