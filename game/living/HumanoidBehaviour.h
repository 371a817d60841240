#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "game/living/LivingBleedingSystem.h"

namespace game {

class LivingBehaviour;
class LivingPart;

// One humanoid body as a whole. So far its main part, its parts, its blood and the id of
// the pose it plays.
class HumanoidBehaviour : public engine::Behaviour {
 public:
  // -1 while no pose runs.
  int32_t currentAnimationID = -1;
  // The main part: its death is the body's death.
  engine::Ref<LivingBehaviour> mainLivingBehaviour;
  std::vector<engine::Ref<LivingPart>> bodyPartsBeh;
  // The part forces from before the running pose.
  std::vector<float> savedPartForces;
  engine::Ref<LivingBleedingSystem> bleedingSystem;

  // So far only the id; the poses themselves come with the pose animations.
  void SetAnimation(int32_t animationId) { currentAnimationID = animationId; }
  void StopAnimation() { currentAnimationID = -1; }
  // `collider` ignores (true) or again meets (false) the whole body; the body's collider
  // lists come with the humanoid body.
  void DisableCollision(engine::Collider2D* collider, bool value) {}
};

}  // namespace game

#include "game/living/LivingBehaviour.h"
