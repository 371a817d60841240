#pragma once
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// A two-state button that recolours its caption and picture and flips the shown state of
// the objects it opens.
class ColoredButton : public engine::Behaviour {
 public:
  bool isEnabled = false;
  engine::Color disabledColor = engine::Color::white();
  engine::Color enabledColor = engine::Color::white();
  engine::Ref<engine::Text> textToChangeColor;
  engine::Ref<engine::Image> imageToChangeColor;
  std::vector<engine::Ref<engine::GameObject>> objectsToActivate;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  // Only an enabled button closes; a disabled one changes nothing.
  void TryClose();
  void SetColor(engine::Color color);

 private:
  void FlipObjects();
};

}  // namespace game
