#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"

namespace game {

// A block that plays one sampled note at a chosen pitch. So far its note, playing it, and
// choosing it on the scene's note picker.
class NoteBlockBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClip::Ptr baseNoteClip;
  // The MIDI note of the sample.
  int32_t baseNoteNumber = 60;
  float tuningOffsetCents = 0.0f;
  int32_t currentNoteNumber = 60;
  int32_t previousNoteNumber = 60;

  // How long the picker's keyboard may still take to build, in seconds of real time.
  static constexpr float kKeyboardWait = 0.6f;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;

  void PlayNote();
  // Opens the note picker on this block and marks its note there once the keyboard is
  // built.
  void ChoosePianoNote();
  void SetNoteNumber(int32_t midiNumber) { currentNoteNumber = midiNumber; }
  void SetPreviousNote() { currentNoteNumber = previousNoteNumber; }
  int32_t GetCurrentNote() const { return currentNoteNumber; }
};

}  // namespace game
