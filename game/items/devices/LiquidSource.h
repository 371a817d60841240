#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/ILiquidUnits.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingBleedingSystem.h"

namespace game {

class LiquidBehaviour;
class LiquidContainer;

// An amount of liquid in units: a container's own, a bottle's, or a body part's, whose
// units follow the body's blood (or the part's health without a blood pool). Liquid
// pushed into it can act on its object with the liquid's effects.
class LiquidSource : public engine::Behaviour, public ILiquidUnits {
 public:
  enum class SourceType { Other = 0, Living = 1 };

  // Blood units moved per liquid unit for a body with a blood pool.
  static constexpr float BloodTransferMultiplier = 22.0f;
  static constexpr float kInsertCooldown = 0.5f;

  SourceType sourceType = SourceType::Other;
  float fluidUnits = 100.0f;
  float capacity = 0.0f;
  // The portion this source yields; a mixer replaces it with its mix.
  engine::Ref<LiquidBehaviour> liquid;
  engine::Ref<LiquidContainer> container;
  float transferredUnits = 0.0f;
  bool generateLiquid = false;
  bool isLiquidAffects = false;
  engine::Color livingColor{0, 0, 0, 0};
  engine::Ref<LivingBehaviour> livingSource;
  engine::Ref<LivingBleedingSystem> bleedingSystem;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  bool insertCooldown = false;
  std::vector<int32_t> cooldownLiquids;
  std::vector<std::string> injectedSecretBehaviours;

  static void Reflect(engine::ComponentType& t);

  void Start() override;

  // Takes `speed` units out; true when the source has run dry (nothing was taken).
  bool Pull(float speed);
  // Puts `speed` units in; true when the source is full (the excess is dropped).
  bool Push(float speed);
  // The liquid flows into this object and, when it may, acts on it.
  void InsertLiquid(LiquidBehaviour* received);
  void RemoveUnits(float count) override;
  void DetectLiving();

  bool IsFull() const { return fluidUnits >= capacity; }

 private:
  void ApplyEffects(const LiquidBehaviour& received);
  engine::Routine InsertCooldown();
  engine::Routine LiquidCooldown(int32_t liquidId, float seconds);
};

}  // namespace game
