#pragma once
#include "engine/object/Behaviour.h"
#include "engine/physics/Collision2D.h"

namespace game {

class ClothBehaviour;
class LivingBehaviour;
class WearableBehaviour;

// A cloth for limbs: put on a limb it stops the limb's bleeding and that of the parts
// below it, for as long as it stays on.
class TourniquetBehaviour : public engine::Behaviour {
 public:
  engine::Ref<ClothBehaviour> clothBehaviour;
  engine::Ref<LivingBehaviour> _wearedLiving;
  bool _isWeared = false;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnDestroy() override;

  void Wear(LivingBehaviour* livingBehaviour, WearableBehaviour* wearable);
  static void SetChildImmunity(LivingBehaviour* living, bool value);
};

}  // namespace game
