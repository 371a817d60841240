#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// A falling item that whistles when it dives fast, and whose bomb then goes off on impact.
class DiveWhistleBehaviour : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::AudioClip::Ptr whistleSound;
  engine::Ref<engine::AudioSource> whistleSource;
  float speedThreshold = 7.0f;  // units per second
  float whistleCooldown = 1.5f;
  engine::Ref<engine::Rigidbody2D> rigidbody;
  bool isWhistling = false;

  void Start() override;
  void FixedUpdate() override;
  engine::Routine PlayWhistleLoop();
};

}  // namespace game
