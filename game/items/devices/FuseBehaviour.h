#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

namespace game {

// A spark and a crack at the component's place, and optionally the end of its object.
class FuseBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> particlePrefab;
  engine::AudioClip::Ptr sound;

  static void Reflect(engine::ComponentType& t);

  void Interact(bool destroy);
};

}  // namespace game
