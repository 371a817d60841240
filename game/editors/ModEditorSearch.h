#pragma once
#include <string>

#include "engine/object/Behaviour.h"

namespace game {

// The mod list's search field: shows the entries whose name holds the typed text.
class ModEditorSearch : public engine::Behaviour {
 public:
  static void Reflect(engine::ComponentType& t);
  void OnInput(const std::string& value);
};

}  // namespace game
