#pragma once
#include "engine/object/Behaviour.h"
#include "game/items/devices/LoreComputer.h"

namespace game {

// The lore computer in the world: tapping it opens its window.
class LoreComputerObject : public engine::Behaviour {
 public:
  engine::Ref<LoreComputer> logic;

  void Update() override;
  void OnPress();
};

}  // namespace game
