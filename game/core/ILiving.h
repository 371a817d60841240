#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class IHumanoid;
class LivingBehaviour;

// Hook: a living body part as fire, breaking, pellets, decals and the inspector see it,
// which hold it by its class name without seeing the class. Filled by LivingBehaviour.
class ILiving {
 public:
  // Builds a reference to a part; only the living subsystem can, as it alone sees the class.
  using RefMaker = engine::Ref<LivingBehaviour> (*)(LivingBehaviour* part);

  virtual ~ILiving() = default;

  virtual float Health() const = 0;
  virtual float MaxHealth() const = 0;
  virtual float Oxygen() const = 0;
  virtual bool IsImmortal() const = 0;
  virtual bool IsFireproof() const = 0;
  virtual bool CanBurn() const = 0;
  // Put on the clothes the part wears where it is wounded; null for none.
  virtual engine::GameObject* WoundDecal() const = 0;
  // The body the part belongs to; null when none.
  virtual IHumanoid* Humanoid() const = 0;
  // Whether the part paints its wounds (touching heat burns it then).
  virtual bool HasWounds() const = 0;

  virtual void Damage(float damage, bool useMultiplier, bool useDivider, bool startBleeding,
                      float bleedMultiplier) = 0;
  virtual void SetMaxHealth(float value, bool restoreHealth) = 0;
  // Burn by a hot object touching the part at `point`.
  virtual void ContactBurn(engine::Vec2 point, float sourceTemperature, float deltaTime) = 0;
  virtual void StartBurning() = 0;
  // Ends the burn painting a fire started.
  virtual void StopBurnPainting() = 0;

  // A reference to a part handed over as a plain pointer; null before LivingBehaviour's
  // source has registered its maker at start-up (no part can exist before then).
  static engine::Ref<LivingBehaviour> RefTo(LivingBehaviour* part);
  static void RegisterRefMaker(RefMaker maker);
};

}  // namespace game
