/*
 * Declares a switchable magnet whose reach is a plain field, while its strength comes from the
 * attached number parameter.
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

// Pulls the metal bodies around it while on, harder the closer they are.
class MagnetBehaviour : public engine::Behaviour {
 public:
  // Reach of the overlap circle around the magnet's position; it selects colliders but does not
  // enter the force formula.
  float radius = 4;
  engine::Ref<engine::ParticleSystem> magnetParticles;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  bool IsActive = false;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void Awake() override;
  void FixedUpdate() override;

 private:
  // Kept between physics steps so its storage is reused; the pointers matter only within the step
  // that filled it.
  std::vector<engine::Collider2D*> buffer_;
};

}  // namespace game
