/*
 * Plays one sample at a pitch computed from the distance between the chosen note and the base
 * note, with a scale pop and particles. Choosing a note remembers the current one, hands this
 * block to the scene's picker and marks the note there; the picker can then answer through
 * SetNoteNumber or SetPreviousNote.
 */
#include "game/items/devices/NoteBlockBehaviour.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GlobalVars.h"
#include "game/items/devices/NotePicker.h"

namespace game {

void NoteBlockBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("PlayNote", &NoteBlockBehaviour::PlayNote);
  t.Op("ChoosePianoNote", &NoteBlockBehaviour::ChoosePianoNote);
  t.Op("SetNoteNumber", &NoteBlockBehaviour::SetNoteNumber);
  t.Op("SetPreviousNote", &NoteBlockBehaviour::SetPreviousNote);
}

// Twelve semitones double the pitch and 1200 cents make an octave. With base 60 and no offset,
// note 72 gives 2, note 48 gives 0.5 and note 67 about 1.498.
float NoteBlockBehaviour::PitchOf(int note, int baseNote, float tuningOffsetCents) {
  return std::pow(2.0f, tuningOffsetCents / 1200) * std::pow(2.0f, static_cast<float>(note - baseNote) / 12);
}

// Both notes start at the base note, so a restored note has to be set after Awake or it is
// overwritten.
void NoteBlockBehaviour::Awake() {
  currentNoteNumber = baseNoteNumber;
  previousNoteNumber = baseNoteNumber;
}

void NoteBlockBehaviour::Start() {
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
  // The physical body's source wins even over one already assigned; the block's own component is
  // only the last resort.
  if (physicalBehaviour && physicalBehaviour->audioSource) audioSource = physicalBehaviour->audioSource;
  else if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void NoteBlockBehaviour::PlayNote() {
  if (!baseNoteClip || !audioSource) {
    engine::Log::Warning("NoteBlockBehaviour: не задан источник звука или сэмпл базовой ноты");
    return;
  }
  audioSource->SetPitch(PitchOf(currentNoteNumber, baseNoteNumber, tuningOffsetCents));
  audioSource->PlayOneShot(baseNoteClip);
  if (dynamicObject) {
    engine::Transform* pop = dynamicObject->transform();
    // Ends a pop still running from the note before, so that two tweens do not fight over the
    // scale.
    engine::Tweens::Kill(pop);
    float half = animationTime / 2;
    engine::Ref<engine::Transform> target = pop;
    // With the default 0.6 seconds, the object takes 0.3 to reach 1.4 and 0.3 to return. It
    // returns to a fixed 1, not to its scale at the start, so quick repeats do not make it drift
    // larger.
    engine::Tweens::Scale(pop, {dynamicScale, dynamicScale, 0}, half).OnComplete([target, half] {
      if (target) engine::Tweens::Scale(target.get(), {1, 1, 0}, half);
    });
  }
  if (particle) particle->Play();
}

void NoteBlockBehaviour::ChoosePianoNote() {
  GlobalVars* vars = GlobalVars::Instance();
  NotePicker* selector = vars && vars->noteSelector ? vars->noteSelector->GetComponent<NotePicker>() : nullptr;
  if (!selector) return;
  // Saved before the picker gets the block, so SetPreviousNote can undo whatever is chosen there.
  previousNoteNumber = currentNoteNumber;
  selector->SelectNoteBlock(this);
  bool built = selector->IsKeyboardBuilt();
  engine::Ref<NotePicker> picker = selector;
  engine::Ref<NoteBlockBehaviour> self = this;
  engine::Tweens::DelayedCall(built ? 0.0f : kKeyboardWait, [picker, self] {
    // The note is read when the call fires, so a change made during the wait is the one marked.
    // Either object may be gone by then.
    if (picker && self) picker->MarkNote(self->currentNoteNumber);
  }, true);
}

// Only stores the number; the pitch changes at the next PlayNote.
void NoteBlockBehaviour::SetNoteNumber(int midiNumber) { currentNoteNumber = midiNumber; }

void NoteBlockBehaviour::SetPreviousNote() { currentNoteNumber = previousNoteNumber; }

}  // namespace game
