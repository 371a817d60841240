/*
 * Ties a key's button to the note selector and switches the key between its normal and selected
 * colours.
 */
#include "game/tools/NoteKeyUI.h"

#include "engine/object/GameObject.h"
#include "game/core/GlobalVars.h"
#include "game/tools/NoteSelector.h"

namespace game {

void NoteKeyUI::Initialize(int note) {
  noteIndex = note;
  if (button) {
    // The handler captures a weak handle, so a click after the key is destroyed does nothing.
    engine::Ref<NoteKeyUI> self = this;
    button->onClick += [self] {
      if (self) self->SelectNote();
    };
  }
  // Remembers the prefab's own colour, which SetDefaultColor restores; it must be read before the
  // key is first highlighted.
  if (image) startColor = image->color;
}

void NoteKeyUI::SelectNote() {
  GlobalVars* vars = GlobalVars::Instance();
  NoteSelector* selector = vars && vars->noteSelector ? vars->noteSelector->GetComponent<NoteSelector>() : nullptr;
  if (selector) selector->SelectNote(noteIndex, this);
}

void NoteKeyUI::SetSelectedColor() {
  if (image) image->color = selectedColor;
}

void NoteKeyUI::SetDefaultColor() {
  if (image) image->color = startColor;
}

}  // namespace game
