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

}  // namespace game
