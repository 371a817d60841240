/*
 * Declares a switch that freezes a rigidbody's rotation; the state is applied when Interact flips
 * it, not on every frame.
 */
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

// Locks its body's rotation while on.
class StabilizerBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> indicator;
  // When left empty, Awake looks for one on the same object; if none is found, Interact still
  // switches the indicator.
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  bool isEnabled = false;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void Awake() override;
};

}  // namespace game
