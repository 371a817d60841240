#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// A display panel whose activation shows or hides its text.
class DisplayBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> textObject;
  engine::Ref<engine::GameObject> indicator;
  bool isEnabled = false;

  static void Reflect(engine::ComponentType& t);

  void TurnActive();
};

}  // namespace game
