#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
class ComponentType;
}

namespace game {

// A drone's claw: closed, its jaws turn in until their tips meet something, and the first
// solid object a tip touches is held by a fixed joint until the claw opens.
class DroneGrappler : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> leftClaw, rightClaw;
  engine::Ref<engine::Transform> leftClawTip, rightClawTip;
  float clawTipRadius = 0.05f;
  float closedAngle = 30;
  float openAngle = 20;
  float rotationSpeed = 200;
  engine::Ref<engine::Rigidbody2D> grapplerRoot;
  std::vector<engine::Ref<engine::Collider2D>> ignoredColliders;
  bool isClosed = false;
  bool hasGrabbed = false;
  bool leftClawBlocked = false, rightClawBlocked = false;
  engine::Ref<engine::FixedJoint2D> joint;
  engine::Ref<engine::GameObject> grabbedObject;

  static void Reflect(engine::ComponentType& t);
  void Update() override;

  void Interact();
  void Release();
  bool IsBlocked(engine::Transform* tip) const;
  void TryGrabOneSided(engine::Transform* activeTip, engine::Transform* otherTip);
  void RotateClaw(engine::Transform* claw, float targetAngle);
  bool IsIgnored(const engine::Collider2D* collider) const;

 private:
  bool Counts(const engine::Collider2D* c) const;
  void CloseStep(engine::Transform* tip, engine::Transform* otherTip, bool& blocked);
};

}  // namespace game
