#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

// A thruster: while running it pushes its body along its up axis with the thrust of its
// number parameter, burns its flame and switches its push zone.
class ThrusterBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleSystem> particle;
  engine::Ref<engine::GameObject> pushTrigger;
  engine::AudioClip::Ptr workSound;
  engine::Ref<ParameterBehaviour> parameters;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::AudioSource> audioSource;
  bool isEnabled = false;

  static void Reflect(engine::ComponentType& t);

  void Interact();

  void Awake() override;
  void Update() override;
};

// A rocket that, once lit, pushes along its nose until it reaches its top speed.
class FlyingRocketBehaviour : public engine::Behaviour {
 public:
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  float maxSpeed = 75;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  std::vector<engine::Ref<engine::GameObject>> particles;
  engine::AudioClip::Ptr flySound;
  bool isEnabled = false;

  static void Reflect(engine::ComponentType& t);

  engine::Transform* _transform() const { return transform(); }
  // Lights it; a lit rocket flies for good.
  void Interact();

  void Awake() override;
  void Update() override;
};

}  // namespace game
