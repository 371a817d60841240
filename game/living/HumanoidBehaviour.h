#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Sprite.h"
#include "game/core/IHumanoid.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/LivingBleedingSystem.h"

namespace game {

class BerserkModBehaviour;
class HandBehaviour;
class HumanoidEmoteController;
class LivingBehaviour;
class LivingPart;

// One humanoid body as a whole: its parts and colliders, the companions every part shares
// (blood, emotes), its poses, standing, falling, running, jumping and turning round, the
// dead-body layer, whole-body shocks, player control and removal of the whole body.
class HumanoidBehaviour : public engine::Behaviour, public IHumanoid {
 public:
  // Dead bodies lie on this layer when the option asks for it.
  static constexpr int kDeadBodyLayer = 7;
  static constexpr int32_t kJumpAnimationID = 2;
  static constexpr int32_t kFallAnimationID = 3;

  // One part that a pose changes.
  struct AnimatedPart {
    engine::Ref<LivingPart> livingPart;
    // Replaces the balance force when not 0.
    float balancingForce = 0.0f;
    float animationForce = 0.0f;
    bool isChangeLimits = false;
    bool isChangeAnimationForce = false;
    int32_t jointLimitsMax = 0;
    int32_t jointLimitsMin = 0;
    // Replaces the bruise threshold when above 0.
    int32_t bruiseThreshold = 0;
    bool isAnimated = false;
  };
  // One entry of the pose table; a pose id is its index.
  struct Animation {
    // The state machine's trigger, and the label of an extra pose.
    std::string animationName;
    std::vector<AnimatedPart> animatedParts;
    bool isExtraAnimation = false;
  };

  // Body structure
  // Entry i of bodyParts and of bodyPartsBeh belong to the same part; entries of destroyed
  // parts are empty.
  std::vector<engine::Ref<engine::Collider2D>> bodyParts;
  // One per foot, on while that foot touches something.
  std::vector<bool> stabilizators;
  std::vector<engine::Ref<LivingPart>> foots;
  // A pose runs.
  bool isAnimating = false;
  std::vector<engine::Ref<LivingPart>> bodyPartsBeh;
  std::vector<engine::Ref<engine::Collider2D>> modColliders;
  // Pieces of the body that are no body parts.
  std::vector<engine::Ref<engine::Collider2D>> additionalElements;
  // The main part: its death is the body's death.
  engine::Ref<LivingBehaviour> mainLivingBehaviour;
  engine::Ref<LivingPart> mainLivingPart;
  std::vector<engine::Ref<engine::Collider2D>> wearedClothesColliders;
  std::vector<engine::Ref<engine::Collider2D>> grabbedWeaponColliders;
  // Holder objects of the template, removed shortly after start.
  std::vector<engine::Ref<engine::GameObject>> extraParents;
  // The layer of each object before the dead-body layer was put on it.
  std::map<engine::Ref<engine::GameObject>, int32_t> layersBeforeDeath;

  // Control and companions
  bool isCanBeControlled = true;
  // In the order of the controller's arm buttons.
  std::vector<engine::Ref<LivingPart>> armsToControl;
  std::shared_ptr<engine::Sprite> controlSprite;
  float jumpForce = 35.0f;
  // Game seconds of the jump pose before the push.
  float jumpTime = 1.5f;
  engine::Ref<engine::Animator> animator;
  engine::Ref<HumanoidEmoteController> emoteController;
  engine::Ref<LivingBleedingSystem> bleedingSystem;
  // The body's fighting mode, when it has one.
  engine::Ref<BerserkModBehaviour> berserkModBehaviour;
  float fallCheckTime = 3.0f;
  int32_t fallingEmoteID = -1;
  int32_t agonyEmoteID = -1;

  // Motion state
  bool isFallCoroutine = false;
  bool isDragged = false;
  bool isGrounded = false;
  bool isFalling = false;
  bool isJumping = false;
  bool isLanding = false;
  bool isSitting = false;
  bool isFlipCooldown = false;

  // Poses
  std::vector<Animation> animations;
  // -1 while no pose runs.
  int32_t currentAnimationID = -1;
  int32_t walkAnimationID = 0;
  int32_t runAnimationID = 19;
  float runAssistSpeed = 6.0f;
  float runAssistAcceleration = 8.0f;
  // The tallest the root has stood above the lowest foot while running.
  float standingHeight = 0.0f;
  int32_t sitAnimationID = 1;
  int32_t zombieWalkAnimationID = 7;
  int32_t sinkingAnimationID = 0;
  int32_t electrickShockAnimationID = 0;
  std::vector<int32_t> agonyAnimationIDs;
  // Poses during which a body in the air does not fall.
  std::vector<int32_t> ignoredAnimationsIDs;
  // The part settings from before the running pose, one entry per entry of bodyPartsBeh.
  std::vector<float> savedPartForces;
  std::vector<float> savedAnimationForces;
  std::vector<bool> savedAnimationStates;
  std::vector<engine::JointAngleLimits2D> savedJointsLimits;
  std::vector<bool> savedUsingLimits;
  std::vector<int32_t> savedBruiseThreshold;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // Own colliders
  void DisableCollision();
  // `col` ignores (true) or again meets (false) the whole body.
  void DisableCollision(engine::Collider2D* col, bool value) override;
  const std::vector<engine::Ref<engine::Collider2D>>& BodyPartColliders() const override { return bodyParts; }
  void DisableModCollision();
  void DisableModCollision(engine::Collider2D* targetCollider, bool value);
  // Moves the dead body's parts, worn clothes and held items to the dead-body layer, when
  // the option asks for it.
  void SetAsDisabledCollision();
  void SetDeathLayer(engine::GameObject* target);
  // Gives back the layers the body had before it died, whatever the option says.
  void RestoreCollisionAfterRevive();
  void ElectricDamage(int damage, int shockTime);
  void SetHumanoidControl();
  // Removes the whole body.
  void DestroyHuman();
  const engine::Ref<LivingBehaviour>& MainLiving() const override { return mainLivingBehaviour; }
  std::optional<float> BloodFraction() const override;

  // Poses
  void SetAnimation(int32_t animationId) override;
  void StopAnimation() override;
  int32_t CurrentAnimationID() const override { return currentAnimationID; }
  void Sit() { SetAnimation(sitAnimationID); }
  bool SpecificAnimationPlaying(int32_t value) const { return isAnimating && currentAnimationID == value; }
  engine::AnimatorStateInfo GetAnimationStateInfo() const;
  void OnAgonyStart();
  void OnAgonyStop();
  void SaveParametres();
  void LoadParametres();
  void SaveJointLimits(LivingPart* bodyPart);

  // Standing, falling, running, jumping and turning round
  void Grounded(bool isGrounded, float drag, float angularDrag);
  engine::Routine CheckFalling();
  void SetDragState(bool value);
  float LowestFootY() const;
  void Walk(float side);
  void Jump();
  engine::Routine ApplyJumpForce();
  engine::Routine StartLanding();
  void ReverseBody() override;
  void MassFlip(const std::vector<engine::Transform*>& objToFlip, const std::vector<HandBehaviour*>& isHand);
  engine::Routine ReverseCooldown();
  engine::Routine CreateGrabbedJoint(engine::Ref<HandBehaviour> handBehaviour);
  static void FlipObject(engine::Transform* obj);

 private:
  engine::Routine RemoveExtraParents();
  void StartFallCheck();
  void EndFalling();
  void RunAssist();
  bool MainPartAlive() const;
  bool destroying_ = false;
};

}  // namespace game
