#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// Binds the scene's stun to an effect template: the copy of the effect that appears
// (a flashbang's flash, a stun baton's spark) stuns the player's view once, when it is
// within sight of the camera.
class StunTrigger : public engine::Behaviour {
 public:
  float duration = 2.5f;
  float vignetteIntensity = 0.55f;
  // Only an effect within twice the view's half height of the camera stuns, the reach
  // the camera shakes use too.
  bool checkDistance = true;

  void Start() override;

 private:
  bool InSight() const;
};

}  // namespace game
