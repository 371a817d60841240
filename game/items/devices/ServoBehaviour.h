#pragma once
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

// Drives a hinge to the angle of its number parameter, or back to 0, the short way round.
class ServoBehaviour : public engine::Behaviour {
 public:
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<engine::HingeJoint2D> _hingeJoint;
  float speed = 100;  // degrees per second
  float deadZone = 0.1f;
  engine::Ref<engine::GameObject> indicator;
  bool isAtTarget = false;
  float maxMotorTorque = 10000;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void RotateToAngle();
  // The signed error from the joint angle to `target`, in (-180, 180].
  static float AngleError(float target, float jointAngle);

  void Awake() override;
  void FixedUpdate() override { RotateToAngle(); }
};

}  // namespace game
