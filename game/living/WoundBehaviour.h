#pragma once
#include "engine/object/Behaviour.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {


// Paints wounds into a body part's texture. So far only the link to its physical object.
class WoundBehaviour : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;

  // Fresh editable skin textures and the sprite over them, for a piece of a broken part;
  // they come with the wound painting.
  void CreateTextures() {}
  void CreateSprite() {}
};

}  // namespace game
