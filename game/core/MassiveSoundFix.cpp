/*
 * Raises a flag and has ResetClip lower it after the clip's length, or after a zero delay for a
 * null clip.
 */
#include "game/core/MassiveSoundFix.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void MassiveSoundFix::Reflect(engine::ComponentType& t) {
  t.Op("ResetClip", &MassiveSoundFix::ResetClip);
}

void MassiveSoundFix::SetAudioClip(engine::AudioClip::Ptr clip) {
  isPlaying = true;
  Invoke("ResetClip", clip ? clip->length() : 0.0f);
}

}  // namespace game
