#pragma once
#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "game/items/weapons/BombBehaviour.h"

namespace game {

// Sits on a mine's trigger: the first solid thing that steps in sets the mine off.
class LandmineBehaviour : public engine::Behaviour {
 public:
  engine::Ref<BombBehaviour> bombBehaviour;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
