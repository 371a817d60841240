#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"

namespace engine {
class ComponentType;
}

namespace game {

class ParameterBehaviour;

// The explosion component. So far the settings other parts read and the countdown display
// that follows the item's number parameter.
class BombBehaviour : public engine::Behaviour {
 public:
  bool instantExplosion = false;
  float explosionRadius = 0.0f;
  bool isTimer = false;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<engine::Text> timerText;
  int timerValue = 0;

  static void Reflect(engine::ComponentType& t);

  float ExplosionRadius() const { return explosionRadius; }
  // The countdown length is the parameter's number to the nearest whole second.
  void UpdateTimerValue();
  void UpdateTimerDisplay();
};

}  // namespace game

#include "game/core/ParameterBehaviour.h"
