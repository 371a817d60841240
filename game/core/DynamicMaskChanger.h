#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "game/masking/Mask.h"

namespace game {

// Swaps the sprite of a mask; templates bind SetMask to the events that change the
// masked surface's look.
class DynamicMaskChanger : public engine::Behaviour {
 public:
  engine::Ref<Mask> mask;

  static void Reflect(engine::ComponentType& t);
  void SetMask(std::shared_ptr<engine::Sprite> sprite);
};

}  // namespace game
