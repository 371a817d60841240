#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace engine {
class ComponentType;
}

namespace game {

// A grenade that pushes everything in its radius away, hardest near its centre, once its
// fuse has run; its indicator blinks faster and faster as the fuse runs out.
class ImpulseGrenadeBehaviour : public engine::Behaviour {
 public:
  float radius = 5;
  float force = 250;
  int32_t targetMask = ~0;
  engine::Ref<engine::GameObject> explosionPrefab;
  float fuseTime = 2;
  engine::Ref<engine::GameObject> indicator;
  float blinkIntervalStart = 0.35f;
  float blinkIntervalEnd = 0.06f;
  engine::AudioClip::Ptr tickSound;
  engine::AudioClip::Ptr explosionSound;
  bool isInteracted = false;
  bool isArmed = false;
  float fuseLeft = 0;
  float blinkTimer = 0;
  bool indicatorState = true;
  engine::Ref<engine::AudioSource> audioSource;

  static void Reflect(engine::ComponentType& t);
  float Radius() const { return radius; }

  void Interact();
  void Update() override;

 private:
  void Blink();
  void Explode();
};

}  // namespace game
