#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"

namespace game {

// Keeps an object's collision sounds from piling up: it reports playing for the length
// of the clip it was last handed.
class MassiveSoundFix : public engine::Behaviour {
 public:
  bool isPlaying = false;

  static void Reflect(engine::ComponentType& t);

  void SetAudioClip(engine::AudioClip::Ptr clip);
  void ResetClip() { isPlaying = false; }
};

}  // namespace game
