#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// Swaps in another picture when a template's event asks for it.
class RandomSprite : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> sprite;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  static void Reflect(engine::ComponentType& t);
  void TriggerRandomSprite();
};

}  // namespace game
