#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// A block that plays one sample pitched to its chosen note (a MIDI number), popping and
// puffing as it plays. The note is chosen on the scene's note picker.
class NoteBlockBehaviour : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClip::Ptr baseNoteClip;
  // The note the sample sounds at its own pitch.
  int baseNoteNumber = 60;
  float tuningOffsetCents = 0;
  int currentNoteNumber = 60;
  int previousNoteNumber = 60;
  engine::Ref<engine::GameObject> dynamicObject;
  float dynamicScale = 1.4f;
  float animationTime = 0.6f;
  engine::Ref<engine::ParticleSystem> particle;

  // How long the picker's keyboard may still take to build, in seconds of real time.
  static constexpr float kKeyboardWait = 0.6f;

  static void Reflect(engine::ComponentType& t);

  // The playback pitch of a note: equal temperament around the base note, shifted by the
  // tuning offset.
  static float PitchOf(int note, int baseNote, float tuningOffsetCents);

  void PlayNote();
  // Opens the note picker on this block and marks its note there once the keyboard is
  // built.
  void ChoosePianoNote();
  void SetNoteNumber(int midiNumber);
  void SetPreviousNote();
  int GetCurrentNote() const { return currentNoteNumber; }

  void Awake() override;
  void Start() override;
};

}  // namespace game
