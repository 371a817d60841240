#pragma once
#include <array>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

// The colour-picker control: a colour, its change event, and the view that shows and
// edits it (a preview and one 0-1 slider per red, green and blue channel, each optional).
class ColorPicker : public engine::Behaviour {
 public:
  engine::Event<engine::Color> onColorChanged;
  engine::Ref<engine::Image> preview;
  std::array<engine::Ref<engine::Slider>, 3> channels;

  void Awake() override;
  void OnDestroy() override;

  engine::Color color() const { return color_; }
  // Raises the change event only on a real change; the view follows without notifying.
  void SetColor(engine::Color value);

 private:
  void SetChannel(int index, float value);
  void ShowColor();

  engine::Color color_ = engine::Color::white();
  std::array<engine::ListenerId, 3> listeners_{};
};

}  // namespace game
