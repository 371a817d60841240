#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// Unlocks a catalogue item in the scene's inventory when a scene event asks for it.
class UnlockPhotographedItem : public engine::Behaviour {
 public:
  static void Reflect(engine::ComponentType& t);
  void Unlock(int id);
};

}  // namespace game
