/*
 * A machine with a single state, isEnabled, which the indicator, the blade trigger and the spin
 * all follow.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {
class ComponentType;
}

namespace game {

// Spins a blade and switches its trigger while running.
class BlenderBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> indicator;
  engine::Ref<engine::Collider2D> bladeTrigger;
  engine::Ref<engine::Transform> blade;
  // Degrees per second: 720 makes two full turns each second.
  float bladeSpeed = 720;
  engine::AudioClip::Ptr workingSound;
  // When left unset, Awake takes the source on the same object.
  engine::Ref<engine::AudioSource> audioSource;
  bool isEnabled = false;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Update() override;

  void Interact();

 private:
  void Show();
};

}  // namespace game
