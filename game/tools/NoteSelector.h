#pragma once
#include "engine/object/Behaviour.h"
#include "game/items/devices/NoteBlockBehaviour.h"
#include "game/items/devices/NotePicker.h"
#include "game/tools/NoteKeyUI.h"
#include "game/tools/NoteKeyboardGenerator.h"

namespace game {

// The note picker popup: a piano keyboard on which the player chooses a note block's
// note. Its animations run in real time, so it also works while the game is paused.
class NoteSelector : public engine::Behaviour, public NotePicker {
 public:
  static constexpr float kPopSeconds = 0.25f;

  engine::Ref<NoteKeyUI> previousNote;
  engine::Ref<NoteBlockBehaviour> currentNoteBLock;
  engine::Ref<NoteKeyboardGenerator> generator;

  static void Reflect(engine::ComponentType& t);

  void SelectNoteBlock(NoteBlockBehaviour* noteblock) override;
  bool IsKeyboardBuilt() const override { return generator && generator->IsLoaded(); }
  void MarkNote(int noteNumber) override;
  void SelectNote(int noteIndex, NoteKeyUI* notekey);
  // True goes back to the block's note from before the picker opened.
  void ClosePiano(bool setPrevNote);
  NoteKeyUI* GetNoteByNumber(int noteNumber) const;
  void SetPreviousKey(NoteKeyUI* noteKey) { previousNote = noteKey; }

 private:
  void Show();
};

}  // namespace game
