#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

// A propeller: while running it pushes its body along its up axis with the thrust of its
// number parameter and spins its screw; switched off, the screw spins down.
class PropellerBehaviour : public engine::Behaviour {
 public:
  engine::Ref<ParameterBehaviour> parameters;
  engine::Ref<engine::Transform> screw;
  float screwRotationForce = 500;  // degrees per second
  float screwStopForce = 100;      // spin-down per second
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  engine::Ref<engine::BoxCollider2D> screwTrigger;
  engine::AudioClip::Ptr sound;
  engine::Ref<engine::AudioSource> audioSource;
  bool isEnabled = false;
  bool isStopping = false;
  float currentScrewForce = 0;

  static void Reflect(engine::ComponentType& t);

  engine::Transform* _transform() const { return transform(); }
  void Interact();

  void Awake() override;
  void Update() override;

 private:
  void Spin(float degrees);
};

}  // namespace game
