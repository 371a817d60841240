#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class HumanoidBehaviour;
class LivingBehaviour;
class LivingPart;
class PhysicalBehaviour;
class SharpBehaviour;
class Thing;

// The hand at the end of an arm: it grabs the nearest holdable item in reach, holds it
// with a fixed joint, uses it and lets it go. While held the item passes through its body,
// and after a drop it only meets the body again once it is clear of the hand.
class HandBehaviour : public engine::Behaviour {
 public:
  // Game seconds and distance after a drop before the item meets the body again.
  static constexpr double kRestoreDelaySeconds = 5.0;
  static constexpr float kRestoreDistance = 5.0f;

  engine::Ref<engine::Transform> grabbed;
  engine::Ref<PhysicalBehaviour> grabbedBehaviour;
  // The held blade or needle, when the item is one and no weapon; it spares its holder.
  engine::Ref<SharpBehaviour> grabbedSharp;
  engine::Ref<Thing> grabbedThing;
  // The arm this hand belongs to; the controller's arm buttons are keyed by it.
  engine::Ref<LivingPart> armPart;
  std::vector<engine::Ref<HandBehaviour>> otherHands;
  // The grip point: reach is measured from it and items are brought to it.
  engine::Ref<engine::Transform> grabZone;
  float radius = 5.0f;
  engine::Ref<engine::FixedJoint2D> joint;
  engine::Ref<HumanoidBehaviour> hB;
  engine::Ref<engine::Rigidbody2D> handRigidbody;
  engine::Ref<LivingBehaviour> livingBehaviour;
  bool isDisabled = false;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;

  HumanoidBehaviour* Humanoid() const { return hB.get(); }
  // Drops the held item, or grabs the nearest one.
  void TryGrab();
  void TryInteract();
  // Puts an item straight into the hand, where it lies.
  void GrabDirectly(PhysicalBehaviour* grabbable);
  void DropThing(bool disableCollision);
  void Drop();
  void DisableWork(bool value);
  void CreateJoint(engine::Rigidbody2D* rb);
  void SetTeammatesCollision(engine::Collider2D* col, bool ignore);
  void DisableGrabCollisions(engine::GameObject* grabbedObject, Thing* thing);
  void Grab(engine::Transform* obj, Thing* thing);

  engine::Routine DisableCollision(engine::Ref<engine::GameObject> grabbedObject, engine::Ref<Thing> thing);
  engine::Routine JointCoroutine(engine::Ref<engine::Rigidbody2D> rigidbody);
  engine::Routine MoveHandToPosition(engine::Ref<engine::Rigidbody2D> handRb, engine::Ref<engine::Rigidbody2D> grabRb,
                                     float handAngle, engine::Vec2 targetPosition, float duration);
  engine::Routine JointTimer(engine::Ref<engine::Rigidbody2D> rb);

 private:
  engine::Vec2 GripPoint() const;
  void AlignBlade(engine::Transform& blade, const SharpBehaviour& sharp);
  // How many places up the draw order the held item was moved to show over the hand.
  int heldOrderShift = 0;
  bool IsOnlyHolder(const Thing& thing) const;
  void TakeHold(Thing& thing, engine::GameObject* itemObject);
  void LinkSharp(engine::GameObject* itemObject);
  void StartDelayedRestore();
  void RestoreCollisions(engine::GameObject* item, Thing* thing);
  std::vector<engine::Collider2D*> OtherHandsItemColliders(const engine::GameObject* except) const;
  void TellController(bool holding);
  engine::Routine DropAfterDelay(bool value);
};

}  // namespace game

// Last: every user of a hand sees what it holds.
#include "game/core/Thing.h"
