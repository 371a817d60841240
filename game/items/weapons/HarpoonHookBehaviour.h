#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "game/items/weapons/HarpoonBehaviour.h"

namespace game {

// The hook of a harpoon: touching anything while it flies out leaves it hanging there.
class HarpoonHookBehaviour : public engine::Behaviour {
 public:
  engine::Ref<HarpoonBehaviour> harpoonBehaviour;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  engine::Routine StopChangingDistance();
};

}  // namespace game
