#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/living/LivingBleedingSystem.h"

namespace game {

class LivingBehaviour;
class LivingPart;

// One humanoid body as a whole. So far its parts, main part, blood, the id of the pose it
// plays, and the dead-body layer.
class HumanoidBehaviour : public engine::Behaviour {
 public:
  // Dead bodies lie on this layer when the option asks for it.
  static constexpr int kDeadBodyLayer = 7;

  // Entry i of both lists belongs to the same part; entries of destroyed parts are empty.
  std::vector<engine::Ref<engine::Collider2D>> bodyParts;
  std::vector<engine::Ref<LivingPart>> bodyPartsBeh;
  // A pose runs.
  bool isAnimating = false;
  // -1 while no pose runs.
  int32_t currentAnimationID = -1;
  int32_t electrickShockAnimationID = 0;
  // The main part: its death is the body's death.
  engine::Ref<LivingBehaviour> mainLivingBehaviour;
  engine::Ref<LivingPart> mainLivingPart;
  engine::Ref<LivingBleedingSystem> bleedingSystem;
  // The part forces from before the running pose.
  std::vector<float> savedPartForces;
  // The layer of each object before the dead-body layer was put on it.
  std::map<engine::Ref<engine::GameObject>, int32_t> layersBeforeDeath;

  // So far only the id; the poses themselves come with the pose animations.
  void SetAnimation(int32_t animationId) {
    currentAnimationID = animationId;
    isAnimating = true;
  }
  void StopAnimation() {
    currentAnimationID = -1;
    isAnimating = false;
  }
  // `collider` ignores (true) or again meets (false) the whole body; the body's collider
  // lists come with the humanoid body.
  void DisableCollision(engine::Collider2D* collider, bool value) {}

  // Moves the dead body's parts and worn clothes to the dead-body layer, when the option
  // asks for it.
  void SetAsDisabledCollision();
  void SetDeathLayer(engine::GameObject* target);
  // Gives back the layers the body had before it died, whatever the option says.
  void RestoreCollisionAfterRevive();
};

}  // namespace game

#include "game/living/LivingBehaviour.h"
