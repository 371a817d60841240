#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

// Shows a slider's value.
class SliderText : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _text;

  static void Reflect(engine::ComponentType& t);
  void ChangeValue(float value);

  // The shortest decimal form that reads back as the same number, without exponent.
  static std::string PlainDecimal(float value);
};

}  // namespace game
