#pragma once
#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

// One key of the note picker's keyboard.
class NoteKeyUI : public engine::Behaviour {
 public:
  // The key's MIDI number.
  int noteIndex = 0;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;
  engine::Color startColor = engine::Color::white();
  engine::Color selectedColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);

  void Initialize(int note);
  void SelectNote();
  void SetSelectedColor();
  void SetDefaultColor();
};

}  // namespace game
