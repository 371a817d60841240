#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/IBodyPart.h"
#include "game/living/HandBehaviour.h"

namespace game {

class HumanoidBehaviour;
class LivingBehaviour;
class PhysicalBehaviour;

// The muscle of one body part: it keeps the part balanced while the body stands, follows
// the running pose, reports ground contacts to the body, knocks the body out on hard
// impacts and owns the hinge that holds the part to its parent.
class LivingPart : public engine::Behaviour, public IBodyPart {
 public:
  // Get-up poses: lying face down or face up.
  static constexpr int32_t kGetUpFaceDownAnimationID = 5;
  static constexpr int32_t kGetUpFaceUpAnimationID = 6;

  // Body and balance. What every step of every part reads comes first, together: a
  // crowd's parts are fetched from memory a few at a time ahead of their step.
  engine::Ref<HumanoidBehaviour> humanBeh;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<PhysicalBehaviour> po;
  // This part's health, found once: reached through `po` it cost every step two more
  // objects fetched from memory.
  mutable engine::Ref<LivingBehaviour> livingBeh;
  // The player or the fighting mode turns this part; its own motor leaves it alone.
  bool isControlled = false;
  bool isBalancing = true;
  bool isKnockout = false;
  // Follows `target`, the running pose's copy of this part, with `animForce` per second.
  bool isAnimating = false;
  // The body stands on something.
  bool isGlobalGrounded = false;
  // Getting up after a knockout (see getUpAngles): every frame of every part asks.
  bool isTryingGetUp = false;
  float targetRotation = 0.0f;
  // Balance strength per second.
  float force = 0.0f;
  // Divides `force`; 2 while the body gets up after a knockout.
  float forceDivider = 1.0f;
  float animForce = 0.0f;
  engine::Ref<engine::Transform> target;
  // Contacts of this part count for the body's grounding (feet).
  bool stabilizing = false;
  int32_t stabilizatorNumber = 0;
  // This part touches something now.
  bool isLocalGrounded = false;
  // Getting up ends when the z angle of getRotationFrom is at least entry 0 or at most entry 1.
  std::array<float, 2> getUpAngles{0.0f, 0.0f};
  engine::Ref<engine::Transform> getRotationFrom;
  float rotationZ = 0.0f;

  // Knockout
  bool canBeKnockedOut = false;
  float knockOutStrength = 1000.0f;
  // Impulse that knocks out a body that hits while not standing.
  float fallStrength = 30.0f;

  // Hands and pose
  // On an arm: the hand this arm controls; thisHandBehaviour: the hand on this part itself.
  engine::Ref<HandBehaviour> handBehaviour;
  engine::Ref<HandBehaviour> thisHandBehaviour;
  // Knockout length in whole seconds, from entry 0 up to but excluding entry 1.
  std::array<int32_t, 2> knockoutTime{5, 10};
  // Knocked out together with this part.
  std::vector<engine::Ref<LivingPart>> childParts;
  bool applyJumpForce = true;

  // Joint, breaking and wounds
  // Where the part joins its parent.
  engine::Ref<engine::Transform> partConnection;
  std::vector<engine::Vec2> breakWoundRadius;
  bool multiWound = true;
  std::vector<engine::Ref<engine::GameObject>> multiWoundIgnored;
  bool updateSideOnStart = true;
  std::array<float, 2> tornedWoundAlphaLost{0.3f, 0.5f};
  // The hinge on this part that holds it to its parent; none on the root.
  engine::Ref<engine::HingeJoint2D> connectedJoint;
  bool canBreak = false;
  engine::AudioClip::Ptr breakSound;
  float currentAngle = 0.0f;

  // Caches and state
  engine::Ref<engine::Transform> _transform;
  engine::Ref<engine::GameObject> spiderVariant;
  // +1 facing right, -1 facing left.
  int32_t side = 1;
  engine::JointAngleLimits2D originalLimits;
  engine::JointAngleLimits2D animationLimits;
  bool isAnimationLimits = false;
  std::vector<engine::Ref<engine::GameObject>> collidedObjects;
  // Never ground for this part (the clothes it wears).
  std::vector<engine::Ref<engine::GameObject>> collidedBlackList;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Coroutine checkAngleCoroutine;
  bool startCanBreakState = false;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;
  void OnJointBreak2D(engine::Joint2D* joint) override;
  void OnDestroy() override;

  // Knocks the part and its children out for `time` seconds; the main part then gets up.
  engine::Routine Knockout(float time);
  void StartKnockout();
  void HandleKnockout(const engine::Collision2D& collision);
  void HandleFall(const engine::Collision2D& collision);
  void SetForceDivier(float forceDivider, bool setToChild);
  bool IsMainPart() const;

  // The joint dangles freely and the part dies.
  void BreakPart(bool playSound);
  void PlayBreakSound();
  // The joint holds again, unbreakable for a while.
  engine::Routine MendPart();
  engine::Routine SetBreakCooldown();
  void DamageJoint(float damage);
  void ReverseJoint();
  // Paints the torn joint of a part that broke off.
  void PaintPartConnection() override;
  IHumanoid* Humanoid() const override;
  engine::Routine CheckAngle();

  void SetAnimationLimits(float min, float max);
  void ResetAnimationLimits();
  // Mirrors the joint limits for the way the part faces now.
  void UpdateSide();
  void SetDrag(float drag, float angularDrag);
  void Jump(engine::Vec2 vector, float force);

 private:
  // The health on this part's object, whether its physical object has linked it yet or not.
  LivingBehaviour* Living() const {
    if (LivingBehaviour* cached = livingBeh.get()) return cached;
    return FindLiving();
  }
  LivingBehaviour* FindLiving() const;
  bool Sitting() const;
  void TurnToward(engine::Rigidbody2D& body, float targetAngle, float t);
  float TargetAngle() const;
  void StartAngleCheck();
  void StopAngleCheck();
  bool HasLimitedJoint() const { return connectedJoint && connectedJoint->useLimits(); }
};

}  // namespace game

// Last, so that every user of a part sees the part's health as well.
#include "game/living/LivingBehaviour.h"
