#pragma once
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class LivingBehaviour;

// The blood of one body: its amount and one bleed source per bleeding part. So far the
// sources are only kept; the blood loss over time comes with the bleeding tick.
class LivingBleedingSystem : public engine::Behaviour {
 public:
  // One bleeding part: its rate in blood units per second and the effects that show it.
  class BleedSource {
   public:
    engine::Ref<LivingBehaviour> part;
    float rate = 0.0f;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
  };

  float maxBlood = 5000.0f;  // units of a full body
  float _blood = 0.0f;
  std::vector<std::shared_ptr<BleedSource>> _sources;

  LivingBleedingSystem() = default;
  // Sources belong to one body; a copy starts without any.
  LivingBleedingSystem(const LivingBleedingSystem& other);
  LivingBleedingSystem& operator=(const LivingBleedingSystem& other);

  void Awake() override { _blood = maxBlood; }

  float MaxBlood() const { return maxBlood; }
  float BloodAmount() const { return _blood; }
  float BloodFraction() const { return maxBlood <= 0.0f ? 0.0f : _blood / maxBlood; }

  void AddBleed(LivingBehaviour* part, float severity);
  void RegisterBleedParticle(LivingBehaviour* part, engine::ParticleSystem* ps);
  void StopBleedingFromPart(LivingBehaviour* part);
  void StopAllBleeding();
  void RestoreFullBlood(bool clearBleeding);
  // A new maximum, with the blood refilled to it and bleeding stopped.
  void SetMaxBlood(float value) {
    maxBlood = value;
    RestoreFullBlood(true);
  }
  void SetBlood(float amount, bool clearBleeding);
  // The source of `part`, null when it does not bleed.
  BleedSource* FindSource(const LivingBehaviour* part) const;

 private:
  BleedSource& GetOrCreateSource(LivingBehaviour* part);
  void StopSourceParticles(BleedSource& source);
};

}  // namespace game
