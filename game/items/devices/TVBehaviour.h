#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// A TV set: activation switches its picture and its looping sound, and now and then the
// picture that comes on is a hidden one.
class TVBehaviour : public engine::Behaviour {
 public:
  bool isEnabled = false;
  engine::Ref<engine::GameObject> mainImage;
  engine::Ref<engine::GameObject> indicator;
  engine::Ref<engine::GameObject> secretImage;
  // Percent roll: the hidden picture shows when the roll (0 to 100) is at most this.
  int chanceToSecret = 15;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::AudioClip::Ptr tvSound;

  static void Reflect(engine::ComponentType& t);

  void Interact();

  void Start() override;
};

}  // namespace game
