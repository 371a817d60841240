/*
 * Links the piano popup to one note block at a time. Opening stores the block, a key press writes
 * the note to it and plays it, and closing releases both the block and the highlighted key.
 * previousNote tracks the key to restore when another is chosen.
 */
#include "game/tools/NoteSelector.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void NoteSelector::Reflect(engine::ComponentType& t) { t.Op("ClosePiano", &NoteSelector::ClosePiano); }

void NoteSelector::SelectNoteBlock(NoteBlockBehaviour* noteblock) {
  currentNoteBLock = noteblock;
  Show();
}

void NoteSelector::Show() {
  // A closing animation still running would otherwise shrink the reopened popup and deactivate it
  // at its end.
  engine::Tweens::Kill(transform());
  gameObject()->SetActive(true);
  transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
  engine::Tweens::Scale(transform(), {1.0f, 1.0f, 1.0f}, kPopSeconds).SetUpdate(engine::UpdateKind::Unscaled);
}

void NoteSelector::SelectNote(int noteIndex, NoteKeyUI* notekey) {
  // The old key is restored before the new one is coloured, so pressing the same key twice leaves
  // it highlighted.
  if (previousNote) previousNote->SetDefaultColor();
  if (currentNoteBLock) {
    currentNoteBLock->currentNoteNumber = noteIndex;
    currentNoteBLock->PlayNote();
  }
  previousNote = notekey;
  if (notekey) notekey->SetSelectedColor();
}

void NoteSelector::ClosePiano(bool setPrevNote) {
  engine::Tweens::Kill(transform());
  engine::Ref<engine::GameObject> popup = gameObject();
  engine::Tweens::Scale(transform(), {0.0f, 0.0f, 0.0f}, kPopSeconds)
      .SetUpdate(engine::UpdateKind::Unscaled)
      .OnComplete([popup] {
        if (popup) popup->SetActive(false);
      });
  if (setPrevNote && currentNoteBLock) currentNoteBLock->SetPreviousNote();
  if (previousNote) previousNote->SetDefaultColor();
  // Released now and not when the animation ends, so a block chosen while the popup is still
  // shrinking is not cleared.
  currentNoteBLock.reset();
  previousNote.reset();
}

// Only highlights and remembers the key; the block's note is neither changed nor played. An
// unknown number leaves no remembered key.
void NoteSelector::MarkNote(int noteNumber) {
  NoteKeyUI* key = GetNoteByNumber(noteNumber);
  if (key) key->SetSelectedColor();
  SetPreviousKey(key);
}

NoteKeyUI* NoteSelector::GetNoteByNumber(int noteNumber) const {
  NoteKeyUI* key = nullptr;
  if (generator) generator->TryGetNoteKeyUI(noteNumber, key);
  return key;
}

}  // namespace game
