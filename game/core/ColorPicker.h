#pragma once
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"

namespace game {

// The colour-picker control: a colour and its change event. The panel's sliders write it.
class ColorPicker : public engine::Behaviour {
 public:
  engine::Event<engine::Color> onColorChanged;

  engine::Color color() const { return color_; }
  // Raises the change event only on a real change.
  void SetColor(engine::Color value);

 private:
  engine::Color color_ = engine::Color::white();
};

}  // namespace game
