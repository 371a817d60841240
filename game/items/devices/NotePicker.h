#pragma once

namespace game {

class NoteBlockBehaviour;

// The popup on which the player picks a note block's note, as the block sees it.
// NoteSelector (game/tools) derives from it; the block finds it on the object GlobalVars
// names with GetComponent<NotePicker>().
class NotePicker {
 public:
  virtual ~NotePicker() = default;

  virtual void SelectNoteBlock(NoteBlockBehaviour* noteblock) = 0;
  // The keyboard is built over several frames after the scene loads.
  virtual bool IsKeyboardBuilt() const = 0;
  // Marks a note's key as chosen and as the one to go back to.
  virtual void MarkNote(int noteNumber) = 0;
};

}  // namespace game
