#include "game/items/devices/NoteBlockBehaviour.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GlobalVars.h"
#include "game/tools/NoteSelector.h"

namespace game {

void NoteBlockBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("PlayNote", &NoteBlockBehaviour::PlayNote);
  t.Op("ChoosePianoNote", &NoteBlockBehaviour::ChoosePianoNote);
}

void NoteBlockBehaviour::Awake() {
  currentNoteNumber = baseNoteNumber;
  previousNoteNumber = baseNoteNumber;
}

// The sample is pitched by equal-tempered semitones from its own note.
void NoteBlockBehaviour::PlayNote() {
  if (!baseNoteClip || !audioSource) {
    engine::Log::Warning("NoteBlockBehaviour: the audio source or the base note sample is missing");
    return;
  }
  double cents = static_cast<double>(tuningOffsetCents) / 1200.0;
  double semitones = static_cast<double>(currentNoteNumber - baseNoteNumber) / 12.0;
  audioSource->SetPitch(static_cast<float>(std::pow(2.0, cents) * std::pow(2.0, semitones)));
  audioSource->PlayOneShot(baseNoteClip);
}

void NoteBlockBehaviour::ChoosePianoNote() {
  GlobalVars* vars = GlobalVars::Instance();
  NoteSelector* selector = vars && vars->noteSelector ? vars->noteSelector->GetComponent<NoteSelector>() : nullptr;
  if (!selector) return;
  previousNoteNumber = currentNoteNumber;
  selector->SelectNoteBlock(this);
  bool built = selector->generator && selector->generator->IsLoaded();
  engine::Ref<NoteSelector> picker = selector;
  engine::Ref<NoteBlockBehaviour> self = this;
  engine::Tweens::DelayedCall(built ? 0.0f : kKeyboardWait, [picker, self] {
    if (!picker || !self) return;
    NoteKeyUI* key = picker->GetNoteByNumber(self->currentNoteNumber);
    if (key) key->SetSelectedColor();
    picker->SetPreviousKey(key);
  }, true);
}

}  // namespace game
