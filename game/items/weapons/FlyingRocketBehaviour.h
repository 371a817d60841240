#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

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
