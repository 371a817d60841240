#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class HumanoidBehaviour;
class LivingBehaviour;

// The blood of one body: one amount for the whole body, one bleed source per bleeding
// part, and a tick that drains the sum of all rates and lets every source clot. The tick
// runs only while something bleeds; below a quarter of the blood the body is in agony and
// at none its main part dies.
class LivingBleedingSystem : public engine::Behaviour {
 public:
  // One bleeding part: its rate in blood units per second and the effects that show it.
  class BleedSource {
   public:
    engine::Ref<LivingBehaviour> part;
    float rate = 0.0f;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
  };

  engine::Ref<LivingBehaviour> mainLivingBehaviour;
  engine::Ref<HumanoidBehaviour> humanoidBehaviour;
  float maxBlood = 5000.0f;  // units of a full body
  // Seconds of blood loss accounted per tick.
  float tickSeconds = 0.5f;
  // Rate units every source loses per second.
  float clotPerSec = 20.0f;
  // Below this sum of rates all bleeding stops.
  float minBleedToSim = 0.1f;
  float agonyBloodFraction = 0.25f;
  float agonyHysteresis = 0.05f;
  float _blood = 0.0f;
  // Died of blood loss; blocks draining and bleeding until blood is set again.
  bool _deadTriggered = false;
  // Cancels the running tick when set; each tick holds its own.
  std::shared_ptr<bool> _cts;
  bool _loopRunning = false;
  int32_t _tickMs = 0;
  bool _isInAgony = false;
  std::vector<std::shared_ptr<BleedSource>> _sources;

  LivingBleedingSystem() = default;
  // Sources and the tick belong to one body; a copy starts without any.
  LivingBleedingSystem(const LivingBleedingSystem& other);
  LivingBleedingSystem& operator=(const LivingBleedingSystem& other);

  void Awake() override;
  void OnDisable() override;

  float MaxBlood() const { return maxBlood; }
  float BloodAmount() const { return _blood; }
  float BloodFraction() const { return maxBlood <= 0.0f ? 0.0f : _blood / maxBlood; }

  void AddBleed(LivingBehaviour* part, float severity);
  void RegisterBleedParticle(LivingBehaviour* part, engine::ParticleSystem* ps);
  void StopBleedingFromPart(LivingBehaviour* part);
  void StopAllBleeding();
  void RestoreFullBlood(bool clearBleeding);
  void DrainAllBlood();
  void DrainBlood(float amount);
  // Adds blood without reviving anything.
  void AddBlood(float amount);
  void SetBlood(float amount, bool clearBleeding);
  // A new maximum, with the blood refilled to it and bleeding stopped.
  void SetMaxBlood(float value);
  // The source of `part`, null when it does not bleed.
  BleedSource* FindSource(const LivingBehaviour* part) const;

 private:
  void TryDie();
  void UpdateAgonyState();
  void EndAgony();
  void EnsureLoop();
  void StopLoopIfIdle();
  void CancelLoop();
  BleedSource& GetOrCreateSource(LivingBehaviour* part);
  void StopSourceParticles(BleedSource& source);
  engine::Routine LoopAsync(std::shared_ptr<bool> cancelled);
  // One tick's loss and clotting; false when the bleeding is over.
  bool Tick(float tickSec, float clotPerTick);
};

}  // namespace game
