#pragma once
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/TargetJoint2D.h"

namespace game {

class PhysicalBehaviour;
class ShadowKeeperBoss;

// One arm of the shadow keeper: flies to an object it is offered, fastens it with a
// target joint, tears off its cables and distance joints, pulls it back to where the
// boss was at the grab, lets go and hides.
class ShadowKeeperArmController : public engine::Behaviour {
 public:
  engine::Ref<ShadowKeeperBoss> boss;
  engine::Ref<PhysicalBehaviour> targetObject;
  bool isReturning = false;
  engine::Ref<engine::TargetJoint2D> targetJoint;
  float maxTimeOnObject = 10;
  float deactivationDelay = 0.5f;
  engine::Coroutine deactivationCoroutine;

  // The objects some arm has taken, shared by every arm. An object leaves only when a
  // carry is completed; one whose time ran out stays for good.
  static bool IsGrabbed(const PhysicalBehaviour* body);
  static void ForgetGrabbedObjects();

  void Initialize(ShadowKeeperBoss* owner);
  // An arm that goes (the keeper died, the arm was hidden) lets go of what it carries.
  void OnDisable() override;
  bool IsBusy() const { return targetObject || isReturning; }
  void GrabObject(PhysicalBehaviour* obj);

 private:
  void AttachTargetJointToTarget();
  void RemoveTargetJointFromTarget();
  bool StepToward(engine::Vec3 point, float speed);
  bool At(engine::Vec3 point) const;
  float ArmSpeed() const;
  float RetractSpeed() const;
  engine::Routine MoveArmToObject();
  engine::Routine UpdateTargetJoint();
  engine::Routine ReturnToBoss();
  engine::Routine DeactivateAfterDelay();
  void LetGoAndHide();

  bool _hidePending = false;
};

}  // namespace game
