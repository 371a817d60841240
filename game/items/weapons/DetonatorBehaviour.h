#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/items/weapons/BombBehaviour.h"

namespace game {

// A one-shot remote: activation fires its linked bomb a moment later.
class DetonatorBehaviour : public engine::Behaviour {
 public:
  engine::Ref<BombBehaviour> bombBehaviour;
  engine::AudioClip::Ptr useAudioClip;
  engine::Ref<engine::GameObject> indicator;
  float delay = 0.1f;
  bool isUsed = false;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void Explosion();
};

}  // namespace game
