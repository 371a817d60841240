#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/CarBehaviour.h"
#include "game/items/weapons/RocketLauncherBehaviour.h"

namespace engine {
class ComponentType;
}

namespace game {

// A tank's destruction: the interior burns out, the gun falls silent, the turret is
// usually thrown off, and the engine dies. A tank that comes into the world already
// destroyed only loses its engine and gun.
class TankBehaviour : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::Ref<CarBehaviour> carBehaviour;
  engine::AudioClip::Ptr detonationSound;
  float detonationTime = 0;
  float timeToBreakEngine = 3;
  float turretThrowForce = 500;
  engine::Ref<engine::GameObject> interiorExplosion;
  engine::Ref<engine::ParticleSystem> detonationParticles;
  engine::Ref<RocketLauncherBehaviour> tankGun;
  engine::Ref<engine::Joint2D> turretJoint;
  engine::Ref<engine::Rigidbody2D> turretRigidbody;
  engine::Ref<engine::ParticleSystem> turretParticles;
  engine::Ref<engine::GameObject> turretSparksParticle;
  bool isFromStart = false;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;

  void Detonate();

 private:
  void BurnOut();
  void Disarm();
};

}  // namespace game
